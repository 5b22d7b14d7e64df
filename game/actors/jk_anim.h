#pragma once
// One idle animation of a clip object: the sequence to play and how many cycles one play runs. A plain value; the
// kinds that idle keep a fixed list of them and pick one at random.
#include <string>
#include <utility>

namespace game {

struct JKAnim {
  std::string name;  // the clip sequence
  int times = 1;     // cycles per play

  JKAnim(std::string pName, int pTimes) : name(std::move(pName)), times(pTimes) {}
};

}  // namespace game
