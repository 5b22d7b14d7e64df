#pragma once
// A bomb: fired by the cannon or lying in a level, lit by its first solid contact, it burns its fuse and explodes.
//
// Each ball makes its own explosion when it is set up and parks it, inactive, out of view; exploding moves it to
// the ball, blows it and removes the ball. A ball lying in a level sets itself up when it starts, before the first
// physics step, and puts its body to sleep there, so resting on something cannot light it or set off a contact
// bomb; it cannot be lit by contacts for its first second either. The cannon sets up its balls at once and wakes
// them.
//
// Explode runs once per ball (_isDying). Without a current level controller a ball is never lit and a burnt fuse
// does not explode; after the win no ball is lit any more, but a fuse already burning still ends in a blast. A
// ball removed before it exploded takes its parked explosion with it.
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/field_types.h"
#include "game/clips/movie_clip_base.h"

namespace game {

class ExplosionController;

class CannonBallController : public MovieClipBase {
 public:
  static int order;  // sorting order of the next ball's clip; -30000 when a level starts, +50 per ball
  static constexpr float kIgnitableAfterSeconds = 1;
  static constexpr float kFallLimitY = -10;
  static constexpr engine::Vec3 kExplosionParking{50, 50, 0};

  float radiusExplosion = 1.5f;
  float pushPower = 200;
  float koeffForAnimation = 1;
  bool sleepWhenStart = true;
  float cannonBallMass = 1;
  bool explosionByContact = false;
  bool redBomb = false;  // explosions ignore it
  engine::TemplateRef explosionPrefab;
  engine::Ref<engine::AudioSource> bombAS;
  bool _isInited = false;
  bool _canBeIgnited = false;
  engine::Ref<ExplosionController> _explosionController;

  void InitBomb();
  // Starts the fall check that removes a ball that left the world unlit.
  void MakeBombLive();
  void Explode(engine::SceneObject* explosionObj) override;
  void NoLives() override;
  bool IsIgnited() const { return _isIgnited; }
  engine::Rigidbody2D* GetBombRigidBody() const { return _rigidBody.get(); }

  void CanBeIgnited() { _canBeIgnited = true; }
  void CheckBombRoutines();

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDestroy() override;

 protected:
  bool _isIgnited = false;

 private:
  void Ignite();
  void ExplodeBomb();
};

}  // namespace game
