#pragma once
// The kill area of rising stakes: a trigger collider on the stakes' tips that hands every collider entering it to
// the stakes' KolyaController. It kills whatever enters, raised or not: the area sits inside the trough while the
// stakes are down, where nothing that can die reaches it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class KolyaController;

class KolyaTriggerController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> forMessage;  // the object carrying the KolyaController

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<KolyaController> stakes_;
};

}  // namespace game
