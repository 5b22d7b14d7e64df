#pragma once
// The blade kind that also sets off bombs entering its trigger area, may kill monsters without their sharp-kill
// delay, and, when it is a falling weight, shakes the scene, sounds and raises dust when it lands hard. Glass
// always takes its sharp hit. A landing on a bomb never shakes anything, however hard: the bomb does its own.
//
// movieClip cleared: the object has no rig to initialise (a bare weight); it still kills through its trigger.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "game/actors/damaging_object.h"

namespace engine {
class Collider;
}

namespace game {

class PressDustController;

class DamagingAndKillingWithTriggerObject : public DamagingObject {
 public:
  bool isNotDamaging = false;
  bool canExplodeBombs = true;
  bool ignoreMonsterDeadDelay = false;
  bool movieClip = true;
  float minForceToShakeBackground = 5;
  bool shakeBackground = false;
  bool shakeSky = false;
  std::vector<engine::Ref<PressDustController>> dustArray;  // entries may be empty
  engine::Ref<engine::AudioSource> audioSourceO;            // the landing sound

  void Killing(engine::Collider& collider);

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
