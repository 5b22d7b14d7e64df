#include "game/shell/screen_components.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"

namespace game {

void XPhoneShifter::Start() {
  rectForXShift = object().GetComponent<engine::RectTransform>();
  if (engine::RectTransform* rect = rectForXShift.get()) {
    rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vec2{shiftX, shiftY});
  }
}

void RotateIndicator::Update() {
  auto& t = transform();
  // Kept within one turn: a spinner left for hours would otherwise grow an angle too large for a float to
  // step by a tenth of a degree.
  t.SetLocalRotation(std::remainder(t.localRotation() - speed, 360.0f));
}

void SetCanvasToMainCamera::Start() {
  if (auto* canvas = object().GetComponent<engine::Canvas>()) canvas->worldCamera = InitGame::cameraGame;
}

void LowDevicesDisabler::Start() {
  if (GameManager::Instance().isLowDevice) engine::Engine::Current().Destroy(&object());
}

void Vesrion::Start() {
  if (auto* label = object().GetComponent<engine::Text>()) {
    label->text = "v. " + engine::Engine::Current().app().version();
  }
}

void SelfDestroyDebugButton::Awake() {
  if (!InitGame::DEBUG) engine::Engine::Current().Destroy(&object());
}

}  // namespace game
