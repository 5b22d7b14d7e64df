#pragma once
// One idle animation of a clip object: the sequence to play and how many cycles one play runs. Monsters and
// tappable bricks keep a fixed list of them and pick one at random.
#include <string>
#include <utility>

namespace game {

struct JKAnim {
  std::string name;
  int times = 1;

  JKAnim(std::string pName, int pTimes) : name(std::move(pName)), times(pTimes) {}
};

}  // namespace game
