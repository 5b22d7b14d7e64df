#include "game/menus/panel_base.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/shell/init_game.h"

namespace game {

namespace {
// Real time between steps. A wait never ends in the frame it began, so this means one step a frame: the
// slide's length is counted in frames (33 of them for 1000 units), whatever the frame rate or the time scale.
constexpr double kSlideStepSeconds = 0.01;
constexpr float kSlideShare = 0.3f;  // each step covers this share of the remaining way
constexpr float kArrived = 0.01f;
}  // namespace

void PanelBase::InitPanel(std::function<void()> pActionAfterDrop) {
  tempActionAfterDrop = std::move(pActionAfterDrop);
  canvasUI_ = object().GetComponentInParent<engine::Canvas>();
  // Scenes carry no camera: the game camera lives on the persistent root.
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
  // Two slides at once would both step the panel and both run the action (and destroy it twice): the last
  // request wins.
  StopRoutine(kSlideRoutine);
  StartRoutine(Slide(), kSlideRoutine);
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
    // A copy: the action may set up the panel again (replacing the stored action) or start the next slide.
    if (std::function<void()> action = tempActionAfterDrop) action();
    co_return;
  }
}

void PanelBase::SetActiveButtons(bool isActive) {
  isButtonsActive_ = isActive;
  for (auto& b : buttonsArray_) {
    if (engine::Button* button = b.get()) button->SetEnabled(isActive);
  }
}

void PanelBase::Update() {
  if (isButtonsActive_ && engine::Engine::Current().input().backPressed()) BackPuttonPressed();
}

}  // namespace game
