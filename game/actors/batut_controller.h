#pragma once
// A trampoline: a box collider whose material (made by the clip base from the actor's friction and bounciness)
// makes things bounce. Each contact plays its bounce clip and, a random 0-0.12 s later, its sound, or asks its
// group (a BatutPool) to sound so that many trampolines hit at once sound once.
//
// It does not bounce during the level's first second, and stops for good at "LEVEL_COMPLETED_NOTIFY": switching off
// takes the material away rather than the collider, so bodies still rest on it. Never switch it on again after the
// level is completed; the pending switch-on of the first second is cancelled then.
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/shape_colliders.h"
#include "game/clips/movie_clip_base.h"

namespace engine {
struct Collision;
class SceneObject;
}  // namespace engine

namespace game {

class BatutPool;

class BatutController : public MovieClipBase {
 public:
  engine::Ref<engine::AudioSource> batutSound;
  bool isPartOfPool = false;
  engine::Ref<BatutPool> batutPoolController;
  engine::Ref<engine::BoxCollider2D> batutCollider;
  bool _canWork = true;
  std::optional<engine::PhysicsMaterial2D> matBatud;

  // The trampoline's contact handling; kinds that add to it call this first.
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Reached by name as delayed calls and as a notification callback.
  void CantWorkHandler(engine::SceneObject* sender);
  void CanWork();
  void BatutSound();

  void Start() override;
  void OnDestroy() override;

 private:
  bool listening_ = false;
};

}  // namespace game
