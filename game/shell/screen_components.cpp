#include "game/shell/screen_components.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"

namespace game {

void XPhoneShifter::Start() {
  if (auto* rect = object().GetComponent<engine::RectTransform>()) {
    rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vec2{shiftX, shiftY});
  }
}

void RotateIndicator::Update() {
  auto& t = transform();
  t.SetLocalRotation(t.localRotation() - speed);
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
