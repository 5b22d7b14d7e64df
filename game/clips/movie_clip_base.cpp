/*
 * Readies a clip object in one pass: the rig is found, its animations are requested under the
 * rig's name, its player is bound at the given order, and the object's own body is set up last.
 * Start asks for this unforced, so it changes nothing when a derived kind has already done it. The
 * physics step works only on the actor and the two references passed in, so it needs neither rig
 * nor player.
 */
#include "game/clips/movie_clip_base.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_types.h"
#include "game/clips/animations_storage.h"

namespace game {

void InitClipPhysics(BaseActor& actor, engine::Ref<engine::Collider>& collider,
                     engine::Ref<engine::Rigidbody2D>& rigidBody) {
  collider = actor.object().GetComponent<engine::Collider>();
  rigidBody = actor.object().GetComponent<engine::Rigidbody2D>();
  actor.RestoreIsKinematicOption(rigidBody.get());
  if (engine::Collider* c = collider.get(); c && actor.usePhysicsData)
    c->SetSharedMaterial(engine::PhysicsMaterial2D{actor.friction, actor.bounciness});
}

void MovieClipBase::Start() {
  InitMovieClipBase(0, false);
}

void MovieClipBase::InitMovieClipBase(int order, bool force) {
  if (_isBaseInited && !force) return;
  // Set before the rig is looked for, so an attempt that logs an error is not repeated by a later
  // unforced call.
  _isBaseInited = true;
  InitMainChild();
  if (engine::Transform* rigTransform = GetMainChild()) {
    engine::SceneObject& rig = rigTransform->object();
    AnimationsStorage::InitAnimations(rig.name());
    _animation = rig.GetComponent<AnimationMovieClipController>();
    if (AnimationMovieClipController* player = _animation.get()) {
      player->Init(order, force);
    } else {
      engine::log::Error("clip object \"{}\": its main child \"{}\" has no clip player", object().name(), rig.name());
    }
  } else {
    engine::log::Error("clip object \"{}\": no child whose name occurs in its own, so no rig to play",
                       object().name());
  }
  // The body is readied even without a rig: a level's physics must not depend on its pictures.
  InitClipPhysics(*this, _collider, _rigidBody);
}

}  // namespace game
