#pragma once
// The kill area of a blade: a trigger collider that hands every collider entering it to the blade's killing kind
// (the triggered one first, then the plain one, whichever the blade carries). It never decides what happens to
// what enters: the blade's kind does.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class DamagingAndKillingObject;
class DamagingAndKillingWithTriggerObject;

class KillingSpikeController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> objectToMessage;  // the blade
  engine::Ref<DamagingAndKillingWithTriggerObject> _damagingObjectObject;
  engine::Ref<DamagingAndKillingObject> _damagingObjectWithoutTrigger;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
