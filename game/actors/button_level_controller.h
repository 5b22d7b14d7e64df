#pragma once
// A level button: anything lying in its trigger area presses it; each press moves the cap's parent down, clicks and
// sends "ButtonPressedMessage" to the wired objects (presses, motors, stakes), which take it by name.
//
// The button stays down at least 1 s and rises on the next check (every 0.35 s) once its area is empty. A destroyed
// collider sends no leave report, so the check drops one missing entry at a time instead; never rise while the list
// still holds a live collider, or a body resting on the button would press it again and again. Outside a level (no
// level controller) it never goes down.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class ButtonLevelController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> objectForButtonMessage;
  engine::Ref<engine::SceneObject> movingpart;  // the cap; its parent is what moves
  float distance = 0.2f;
  engine::Ref<engine::AudioSource> audioSourceButton;
  engine::Vec3 _initMovingPartPosition;
  engine::Vec3 _endMovingPartPosition;
  bool _isPressed = false;
  bool _canbeUnpressed = false;
  std::vector<engine::Ref<engine::Collider>> _collidersOnTheButton;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Reached by name as delayed calls.
  void Check();
  void CanBeUnpress() { _canbeUnpressed = true; }

 private:
  void PressButton();
  void UnPressButton();
  engine::SceneObject* MovingParent() const;
  void MoveCap(engine::Vec3 target, const char* ease, const char* name, const char* opposite) const;
};

}  // namespace game
