#include "game/menus/panel_base.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/shell/init_game.h"

namespace game {

namespace {
constexpr double kSlideStepSeconds = 0.01;  // real time between steps: at most one step a frame
constexpr float kSlideShare = 0.3f;         // each step covers this share of the remaining way
constexpr float kArrived = 0.01f;
}  // namespace

void PanelBase::InitPanel(std::function<void()> pActionAfterDrop) {
  tempActionAfterDrop_ = std::move(pActionAfterDrop);
  canvasUI_ = object().GetComponentInParent<engine::Canvas>();
  if (engine::Canvas* canvas = canvasUI_.get()) canvas->worldCamera = InitGame::cameraGame;
  buttonsArray_.clear();
  for (const auto& parent : parentsWithButtns) {
    engine::SceneObject* p = parent.get();
    if (!p) continue;
    for (engine::SceneObject* child : p->children()) {
      if (auto* button = child->GetComponent<engine::Button>()) buttonsArray_.emplace_back(button);
    }
  }
  if (engine::RectTransform* move = parentForMove.get()) {
    const float yScale = backPanel ? backPanel->transform().localScale().y : 1.0f;
    height_ = move->height() * yScale;
  }
  // A panel with nothing to slide must not drop down: there is no distance to cover.
  if (shouldDropDown && parentForMove) MovePanel(true);
}

void PanelBase::MovePanel(bool down) {
  engine::RectTransform* move = parentForMove.get();
  if (!move) return;
  isDroppingDown_ = down;
  move->SetAnchoredPosition({move->anchoredPosition().x, down ? height_ : 0.0f});
  StopRoutine("Slide");
  StartRoutine(Slide(), "Slide");
}

engine::Routine PanelBase::Slide() {
  while (true) {
    co_await engine::WaitRealSeconds{kSlideStepSeconds};
    engine::RectTransform* move = parentForMove.get();
    if (!move) co_return;
    engine::Vec2 p = move->anchoredPosition();
    const float target = isDroppingDown_ ? 0.0f : height_;
    p.y += (target - p.y) * kSlideShare;
    const bool arrived = isDroppingDown_ ? p.y - kArrived < 0 : p.y + kArrived > height_;
    if (!arrived) {
      move->SetAnchoredPosition(p);
      continue;
    }
    move->SetAnchoredPosition({p.x, target});
    if (!isDroppingDown_ && shouldBeDestroyedWhenDropUp) engine::Engine::Current().Destroy(&object());
    if (tempActionAfterDrop_) tempActionAfterDrop_();
    co_return;
  }
}

void PanelBase::SetActiveButtons(bool isActive) {
  isButtonsActive_ = isActive;
  for (auto& b : buttonsArray_) {
    if (engine::Button* button = b.get()) button->interactable = isActive;
  }
}

void PanelBase::Update() {
  if (isButtonsActive_ && engine::Engine::Current().input().backPressed()) BackPuttonPressed();
}

}  // namespace game
