#pragma once
// A weight (an anvil, a stone block) whose trigger area breaks the glass it falls into, as a sharp hit: glass that
// breaks only from sharp things is left alone, and a pane that skips the first sharp hit absorbs it. It never hurts
// anything but glass itself. Boxes and crates it lands on break through their own contact check (a heavy actor breaks
// them at once); a monster under it is only shoved, since monsters die of blasts and hazards, never of a knock. A
// weight that crushes what it lands on also carries the triggered blade kind with a kill area under its base (the
// template fallingWeight).
#include "game/clips/static_movie_clip.h"

namespace engine {
class Collider;
}

namespace game {

class HeavyBody : public StaticMovieClip {
 public:
  bool instantBreak = true;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
