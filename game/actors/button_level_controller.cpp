/*
 * Keeps a list of the colliders lying on a button and drives its two states from it. An entry
 * while the button is up calls PressButton; leaving only shortens the list, and the repeating
 * Check is what releases the button, once the list is empty and the minimum down time is over.
 * Both moves go through MoveCap, which tweens the cap's parent between the two positions stored by
 * Start.
 */
#include "game/actors/button_level_controller.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {
constexpr float kFirstCheck = 0.05f;
constexpr float kCheckPeriod = 0.35f;
constexpr float kMinimumDownTime = 1.0f;
constexpr float kMoveSeconds = 0.5f;
}  // namespace

engine::SceneObject* ButtonLevelController::MovingParent() const {
  engine::SceneObject* cap = movingpart.get();
  return cap ? cap->parent() : nullptr;
}

void ButtonLevelController::Start() {
  if (engine::SceneObject* parent = MovingParent()) _initMovingPartPosition = parent->transform().localPosition();
  _endMovingPartPosition = _initMovingPartPosition - engine::Vec3{0, distance, 0};
  CallRepeating("_Check", kFirstCheck, kCheckPeriod, [this] { Check(); });
}

void ButtonLevelController::OnTriggerEnter(engine::Collider& other) {
  // The cap moves with its parent and must not count as a load, or it could hold its own button
  // down.
  if (&other.object() == movingpart.get()) return;
  // Entries are colliders, not bodies: a body that enters with two colliders is listed twice and
  // holds the button until both have left.
  _collidersOnTheButton.emplace_back(&other);
  if (!_isPressed) PressButton();
}

void ButtonLevelController::OnTriggerExit(engine::Collider& other) {
  if (&other.object() == movingpart.get()) return;
  auto it = std::find_if(_collidersOnTheButton.begin(), _collidersOnTheButton.end(),
                         [&other](const engine::Ref<engine::Collider>& c) { return c.get() == &other; });
  if (it != _collidersOnTheButton.end()) _collidersOnTheButton.erase(it);
}

void ButtonLevelController::Check() {
  auto gone = std::find_if(_collidersOnTheButton.begin(), _collidersOnTheButton.end(),
                           [](const engine::Ref<engine::Collider>& c) { return !c; });
  // After three listed colliders are destroyed, the third check empties the list, and the test
  // below can release the button in that same call.
  if (gone != _collidersOnTheButton.end()) _collidersOnTheButton.erase(gone);
  if (_collidersOnTheButton.empty() && _isPressed && _canbeUnpressed) UnPressButton();
}

void ButtonLevelController::MoveCap(engine::Vec3 target, const char* ease, const char* name,
                                    const char* opposite) const {
  engine::SceneObject* parent = MovingParent();
  if (!parent) return;
  engine::TweenSystem& tweens = engine::TweenSystem::Of(engine::Engine::Current());
  // A press while the cap still rises (or the reverse) must win, or the two moves fight over the cap.
  tweens.StopByName(parent, opposite);
  engine::TweenSpec spec;
  spec.kind = engine::TweenKind::Move;
  spec.space = engine::TweenSpace::Local;
  spec.target = target;
  spec.duration = kMoveSeconds;
  spec.ease = engine::FindEase(ease);
  spec.name = name;
  tweens.Start(parent, std::move(spec));
}

void ButtonLevelController::PressButton() {
  if (!LevelController::levelController) return;
  MoveCap(_endMovingPartPosition, "easeOutExpo", "buttonDownTween", "buttonUpTween");
  _isPressed = true;
  // A press at 0 s whose load leaves at 0.2 s may rise from 1.0 s on; with checks at 0.05, 0.40,
  // 0.75 and 1.10 s it rises at 1.10 s.
  _canbeUnpressed = false;
  CancelCalls("_CanBeUnpress");
  CallLater("_CanBeUnpress", kMinimumDownTime, [this] { CanBeUnpress(); });
  for (const auto& target : objectForButtonMessage) {
    if (engine::SceneObject* o = target.get()) engine::SendMessage(*o, "ButtonPressedMessage");
  }
  GameManager::PlaySound(audioSourceButton.get());
}

void ButtonLevelController::UnPressButton() {
  MoveCap(_initMovingPartPosition, "easeInExpo", "buttonUpTween", "buttonDownTween");
  _isPressed = false;
  _canbeUnpressed = false;
}

}  // namespace game
