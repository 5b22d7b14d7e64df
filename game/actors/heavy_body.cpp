/*
 * Sets up its clip once if that is still to be done, then answers each entering Glass collider by
 * asking the controller on it or above it to break.
 */
#include "game/actors/heavy_body.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/actors/destroying_dynamic_object_controller.h"

namespace game {

void HeavyBody::Start() {
  if (!_isInited) InitStaticMovieClip();
}

void HeavyBody::OnTriggerEnter(engine::Collider& other) {
  if (!instantBreak || !other.object().CompareTag("Glass")) return;
  if (auto* glass = other.object().GetComponentInParent<DestroyingDynamicObjectController>())
    glass->InstantBreaking(&object());
}

}  // namespace game
