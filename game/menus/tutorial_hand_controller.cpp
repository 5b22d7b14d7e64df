/*
 * Runs the hand's life as one chain: Fade leads to StartTapStep, then MoveToAimPosAndTap, then
 * TapAnimate, and the end of the touch clip leads back to StartTapStep through ReturnAfterTap.
 * Arrival and departure share that chain and differ only in the sign of alphaSpeed and in
 * actionAfterAlphaChanging. _isExposed shuts out further taps at once, while _isExposed2 asks the
 * loop to leave at the next end of a touch clip. InitHand must run first, because it measures the
 * travel and starts the chain.
 */
#include "game/menus/tutorial_hand_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/menus/hands_tutorial_controller.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {
constexpr float kPrepareSeconds = 1.8f;
constexpr float kTouchDelay = 0.1f;
constexpr float kWaitAfterTap = 0.2f;
}  // namespace

void TutorialHandController::InitHand(HandsTutorialController* owner) {
  owner_ = owner;
  const engine::Vec3 at = transform().position();
  // The travel is measured once, from where the hand stands now: at x 0.35 with an aim of -1.65 it
  // is -2, and the way back adds 2. The hand must already be in its resting place here.
  _deltaX = _aimPosX - at.x;
  _deltaY = _aimPosY - at.y;
  InitMovieClipBase();
  if (AnimationMovieClipController* clip = _animation.get()) {
    clip->SetConcreteFrame("wholeHandFrame", 0);
    clip->UseAlphaChangingInAnimation(false);
  }
  SetPartsAlpha(0, false);
  // The first tap goes through the action and so skips kTouchDelay; playAnimTouch clears it, and
  // later taps take the delayed path.
  actionAfterAlphaChanging = [this] { playAnimTouch(); };
  StartRoutine(Fade(), "Fade");
  CallLater("Prepared", kPrepareSeconds, [this] { Prepared(); });
}

void TutorialHandController::SetPartsAlpha(float alpha, bool add) {
  AnimationMovieClipController* clip = _animation.get();
  if (!clip) return;
  for (ChildData& part : clip->animationChildDataArray) {
    if (engine::SpriteRenderer* sprite = part.spriteRenderer.get()) {
      engine::Color c = sprite->color();
      c.a = add ? c.a + alpha : alpha;
      sprite->SetColor(c);
    }
  }
}

engine::Routine TutorialHandController::Fade() {
  while (true) {
    AnimationMovieClipController* clip = _animation.get();
    engine::SpriteRenderer* first = clip && !clip->animationChildDataArray.empty()
                                        ? clip->animationChildDataArray.front().spriteRenderer.get()
                                        : nullptr;
    // The first part stands for all of them, as SetPartsAlpha treats them alike. With no sprite to
    // read, the alpha counts as already at its goal, so the loop ends and the chain still goes on.
    const float alpha = first ? first->color().a : (alphaSpeed > 0 ? 1.0f : 0.0f);
    const bool done = alphaSpeed > 0 ? alpha >= 1 : alpha <= 0;
    if (done) break;
    // alphaSpeed is a step per frame, not per second: 0.1 takes about ten frames from 0 to 1.
    SetPartsAlpha(alphaSpeed, true);
    co_await engine::NextFrame{};
  }
  if (AnimationMovieClipController* clip = _animation.get()) clip->UseAlphaChangingInAnimation(true);
  // After a fade-out this same step leads to DeactivateHand, so the hand stays active for another
  // 1 s, or 0.8 + 0.3 s if it travels.
  StartTapStep(_needMoveHand ? 0.8f : 1.0f);
}

void TutorialHandController::StartTapStep(float wait) {
  StartRoutine(MoveToAimPosAndTap(wait), "MoveToAimPosAndTap");
}

engine::Routine TutorialHandController::MoveToAimPosAndTap(float wait) {
  co_await engine::WaitSeconds{wait};
  if (_needMoveHand) {
    engine::Tween::MoveBy(&object(), {_deltaX, _deltaY, 0}, 0.3f).Name(kMoveTween).Ease("linear").OnComplete([this] {
      TapAnimate();
    });
  } else {
    TapAnimate();
  }
}

void TutorialHandController::TapAnimate() {
  if (actionAfterAlphaChanging) {
    // A copy: the action may replace itself (playAnimTouch forgets it).
    std::function<void()> action = actionAfterAlphaChanging;
    action();
    return;
  }
  CallLater("playAnimTouch", kTouchDelay, [this] { playAnimTouch(); });
}

void TutorialHandController::playAnimTouch() {
  actionAfterAlphaChanging = {};
  if (AnimationMovieClipController* clip = _animation.get())
    clip->PlayAnimation("touch", [this] { StopAndStartNextAnimation(); }, true, false, 1, delayBetweenFrames, 0, {});
}

void TutorialHandController::StopAndStartNextAnimation() {
  // Checked only when a touch clip has ended, which is what lets a running tap finish before the
  // hand leaves.
  if (_isExposed2) {
    _isExposed2 = false;
    Expose();
    return;
  }
  StartRoutine(ReturnAfterTap(), "ReturnAfterTap");
}

engine::Routine TutorialHandController::ReturnAfterTap() {
  co_await engine::WaitSeconds{kWaitAfterTap};
  if (_needMoveHand) {
    engine::Tween::MoveBy(&object(), {-_deltaX, -_deltaY, 0}, 0.25f)
        .Name(kMoveTween)
        .Ease("linear")
        .OnComplete([this] { WaitForNextMoving(); });
  } else {
    StartTapStep(0.8f);
  }
}

void TutorialHandController::WaitForNextMoving() {
  // A travelling hand thus spends 0.2 + 0.25 + 0.5 + 0.3 + 0.1 = 1.35 s between touch clips; one
  // that stays in place spends 0.2 + 0.8 + 0.1 = 1.1 s.
  StartTapStep(0.5f);
}

void TutorialHandController::Update() {
  if (isPreparing || _isExposed || eliminatorHand) return;
  if (GameManager::Instance().gameState != GameState::LEVEL) return;
  const engine::Input& input = engine::Engine::Current().input();
  // A press the interface took (the pause button over a spot) is not a tap on the scene.
  if (!input.pointerDown() || input.interfaceTookPointer()) return;
  const auto world = input.pointerWorld();
  if (!world) return;
  const std::optional<engine::Vec2> spot = TapSpot();
  if (spot && std::hypot(world->x - spot->x, world->y - spot->y) < tapRadius) HandWasTapped(*spot);
}

std::optional<engine::Vec2> TutorialHandController::TapSpot() const {
  if (isPreparing || _isExposed || eliminatorHand || !object().activeInHierarchy()) return std::nullopt;
  // A travelling hand is not a steady target, so its spot is a fixed point instead of a scene
  // object.
  if (_needMoveHand) return _constantAimPosForTap;
  const engine::SceneObject* point = pointForTap.get();
  if (!point) return std::nullopt;
  const engine::Vec3 p = point->transform().position();
  return engine::Vec2{p.x, p.y};
}

void TutorialHandController::HandWasTapped(engine::Vec2 spot) {
  // Set before the owner is told, so TapSpot already returns nothing if it is asked during that
  // call.
  _isExposed = true;
  const engine::SceneObject* visual = pointForVisualTap.get();
  const engine::Vec3 visualAt = visual ? visual->transform().position() : engine::Vec3{spot.x, spot.y, 0};
  if (HandsTutorialController* owner = owner_.get()) owner->CurrentHandExposed({spot.x, spot.y, 0}, visualAt);
  _isExposed2 = true;
  const AnimationMovieClipController* clip = _animation.get();
  // With no clip playing, no clip end would come to start the departure, so the pending touch is
  // cancelled and the departure begins directly.
  if (!clip || !clip->isPlaying) {
    CancelCalls("playAnimTouch");
    StopAndStartNextAnimation();
  }
}

void TutorialHandController::Expose() {
  StopAllRoutines();
  // Stopping routines does not cover the tween. Its completion would call TapAnimate, which by
  // then holds DeactivateHand and would remove the hand in the middle of the fade.
  engine::Tween::StopByName(&object(), kMoveTween);
  alphaSpeed = -std::fabs(alphaSpeed);
  actionAfterAlphaChanging = [this] { DeactivateHand(); };
  if (AnimationMovieClipController* clip = _animation.get()) {
    clip->StopAnimation();
    clip->SetConcreteFrame("wholeHandFrame", 0);
    // The fade owns the parts' opacity until the hand is gone.
    clip->UseAlphaChangingInAnimation(false);
  }
  StartRoutine(Fade(), "Fade");
}

void TutorialHandController::BrickOfEliminatorHandExposed() {
  if (_isExposed) return;
  _isExposed = true;
  if (HandsTutorialController* owner = owner_.get()) owner->EliminatorHandExposed();
  // Unlike HandWasTapped, this does not cut the wait short: the hand goes when its current or next
  // touch clip ends.
  _isExposed2 = true;
}

void TutorialHandController::DeactivateHand() {
  object().SetActive(false);
}

}  // namespace game
