#pragma once
// A merge builder: before the level's first frame it makes mainBody and every object of secondBodies one rigid body.
// Each second object's collider is copied onto mainBody (LevelController::CopyComponent: its shape, trigger flag
// and material) where the collider sits, the object becomes a child of mainBody, and its own body and collider go;
// the pictures stay. Then the builder removes itself.
//
// Copied shapes keep their size and turn in the second object's own units and frame: merge objects of mainBody's
// scale and rotation.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class HingeStaticJointHard : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> mainBody;
  std::vector<engine::Ref<engine::SceneObject>> secondBodies;

  void Start() override;
};

}  // namespace game
