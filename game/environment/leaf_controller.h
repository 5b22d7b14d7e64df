#pragma once
// A bunch of leaves that turns from dead to fresh when the day comes in ("FADE_MESSAGE_NOTIFY"): two pictures of the
// same leaves, badLeaf and goodLeaf (the sprite of each one's first child), the fresh one laid over the dead one and
// clear until then. From the daylight on, every rendered frame moves both a fraction t = frame time x fadeSpeed of
// the way that is left (the dead one towards clear, the fresh one towards opaque), so the swap slows as it ends
// and never quite finishes; it runs as long as the level lives.
//
// Each bunch adds a random [0, 1.5] to its fadeSpeed before its first frame, so the leaves of a level do not turn
// in step.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class LeafController : public engine::Component {
 public:
  static constexpr float kFadeSpeedSpread = 1.5f;

  engine::Ref<engine::SceneObject> badLeaf;
  engine::Ref<engine::SceneObject> goodLeaf;
  float fadeSpeed = 1.5f;
  engine::Ref<engine::SpriteRenderer> _badLeafSR;
  engine::Ref<engine::SpriteRenderer> _goodLeafSR;

  // Starts the swap (the "FADE_MESSAGE_NOTIFY" handler).
  void Fade(engine::SceneObject* sender);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Swap();
  bool listening_ = false;
};

}  // namespace game
