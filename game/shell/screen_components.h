#pragma once
// Small components that fit scenes to the screen and the build: shift a rectangle once, spin an indicator,
// attach a canvas to the game camera (scenes have no camera of their own), drop decor on weak devices, show
// the version, and remove debug buttons outside the debug mode.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

namespace game {

class XPhoneShifter : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectForXShift;  // its own object's, found before the first frame
  float shiftX = 0;
  float shiftY = 0;
  void Start() override;
};

class RotateIndicator : public engine::Component {
 public:
  float speed = 0.1f;  // degrees per frame, whatever the time scale: it spins on a paused screen too
  void Update() override;
};

class SetCanvasToMainCamera : public engine::Component {
 public:
  void Start() override;
};

class LowDevicesDisabler : public engine::Component {
 public:
  void Start() override;
};

class Vesrion : public engine::Component {
 public:
  void Start() override;
};

class SelfDestroyDebugButton : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace game
