/*
 * Drives a press through a cycle of drop, punch and return by means of tweens and named delayed
 * calls. Start records the upper and lower poses, Drop sends the ram and its rod down and
 * schedules both CompleteDown and Back, and Back sends them up and schedules the next Drop unless
 * a button has taken over. The timers run from the start of each movement, not from its end.
 * Completing the level clears _canWork, after which Drop returns early and the cycle ends.
 */
#include "game/actors/press_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "game/actors/press_dust_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/notification_center.h"

namespace game {

namespace {
// Adding and removing both build the callback here, so the removal names the same object and
// method as the addition.
NotificationCenter::Callback LevelCompletedCallback(PressController* press) {
  return NotificationCenter::Callback::Bind(press, &PressController::CanWorkHandler);
}

void PutAndPlay(engine::AudioSource* source, const engine::AssetPath& sound, bool stopFirst) {
  if (!source) return;
  if (stopFirst) source->Stop();
  if (sound.empty()) {
    source->SetClip(std::shared_ptr<const engine::AudioClip>());
  } else {
    source->SetClip(sound.path);
  }
  GameManager::PlaySound(source);
}

// Targets are in local space, so the press works the same wherever its parent stands or however it
// is turned.
void Tween(engine::SceneObject* target, engine::TweenKind kind, engine::Vec3 to, float duration, const char* ease,
           const char* name, std::function<void()> done = {}) {
  engine::TweenSpec spec;
  spec.kind = kind;
  spec.space = engine::TweenSpace::Local;
  spec.target = to;
  spec.duration = duration;
  spec.ease = engine::FindEase(ease);
  spec.name = name;
  spec.onComplete = std::move(done);
  engine::TweenSystem::Of(engine::Engine::Current()).Start(target, std::move(spec));
}
}  // namespace

void PressController::Start() {
  engine::SceneObject* ram = pressObject.get();
  engine::SceneObject* rod = mountObject.get();
  if (!ram || !rod) {
    engine::log::Error("press \"{}\": {} names no object; it never moves", object().name(),
                       ram ? "mountObject" : "pressObject");
    return;
  }
  // Both poses are fixed once and never derived from the current one, so a drop interrupted midway
  // can't make the press drift.
  _initPositionOfPress = ram->transform().localPosition();
  _initScaleOfMount = rod->transform().localScale();
  _endPositionOfPress = _initPositionOfPress - engine::Vec3{0, distance, 0};
  // The rod is stretched rather than moved: kMountUnit is the length it gains per unit of y scale.
  // Ram and rod share the same duration and easing on each trip, which keeps them in step.
  _endScaleOfMount = _initScaleOfMount + engine::Vec3{0, distance / kMountUnit, 0};
  if (cycled) ScheduleDrop(delayBeforeFirstDrop != 0 ? delayBeforeFirstDrop : delayBeforeDrop);
  NotificationCenter::getI().addCallback(Constants::LEVEL_COMPLETED_NOTIFY, LevelCompletedCallback(this));
  // Stays false when Start gave up early, so OnDestroy doesn't remove a callback that was never
  // added.
  listening_ = true;
}

void PressController::OnDestroy() {
  if (listening_)
    NotificationCenter::getI().removeCallback(Constants::LEVEL_COMPLETED_NOTIFY, LevelCompletedCallback(this));
}

void PressController::CanWorkHandler(engine::SceneObject* /*sender*/) {
  _canWork = false;
}

void PressController::ScheduleDrop(float delay) {
  CallLater("_Drop", delay, [this] { Drop(); });
}

void PressController::Drop() {
  if (!LevelController::levelController || !_canWork) return;
  Tween(pressObject.get(), engine::TweenKind::Move, _endPositionOfPress, timeDown, "easeInOutQuint",
        "pressDownTween");
  Tween(mountObject.get(), engine::TweenKind::Scale, _endScaleOfMount, timeDown, "easeInOutQuint", "scaleDownTween");
  PutAndPlay(pressMovingAudioSource.get(), pressDownSound, false);
  // The pause includes the way down: with timeDown 0.3 and pauseWhenDown 1 the ram rests below for
  // 0.7 s.
  CallLater("_Back", pauseWhenDown, [this] { Back(); });
  CallLater("_CompleteDown", delayBeforeSoundPunch, [this] { CompleteDown(); });
}

// Timed by delayBeforeSoundPunch and not by the end of the tween, so the shake, sound and dust can
// be matched to the moment of impact by ear and eye.
void PressController::CompleteDown() {
  LevelController* level = LevelController::levelController.get();
  if (!level) return;
  if (shakeBackground) level->ShakeBackground();
  if (shakeSky) level->ShakeSky();
  PutAndPlay(pressPunchAudioSource.get(), pressPunchSound, true);
  for (const auto& dust : dustArray)
    dust.With([](PressDustController& puff) { puff.Dust(); });
}

void PressController::Back() {
  Tween(pressObject.get(), engine::TweenKind::Move, _initPositionOfPress, timeUp, "easeInOutCubic", "pressUpTween",
        // The ram may outlive this component (a level author's edit removing it): reach it through a Ref.
        [self = engine::Ref<PressController>(this)] {
          self.With([](PressController& press) { press.CompleteBack(); });
        });
  Tween(mountObject.get(), engine::TweenKind::Scale, _initScaleOfMount, timeUp, "easeInOutCubic", "scaleUpTween");
  // The delay starts together with the rise: with timeUp 1 and delayBeforeDrop 1.5 the ram waits
  // 0.5 s at the top.
  if (!_buttonMessage) ScheduleDrop(delayBeforeDrop);
  // The sound of the way down uses the same source and may still be playing, so it is stopped
  // first.
  PutAndPlay(pressMovingAudioSource.get(), pressUpSound, true);
}

void PressController::ButtonPressedMessage() {
  if (!LevelController::levelController || _buttonMessage) return;
  engine::TweenSystem& tweens = engine::TweenSystem::Of(engine::Engine::Current());
  // The old movement and its pending calls must go before Drop sets new ones, or a leftover Back
  // would lift the ram in the middle of the new drop.
  tweens.StopAll(mountObject.get());
  tweens.StopAll(pressObject.get());
  CancelCalls("_Drop");
  CancelCalls("_CompleteDown");
  CancelCalls("_Back");
  // Set before Drop so that the Back it leads to schedules no further drop, and so that more
  // presses are ignored while it holds.
  _buttonMessage = true;
  Drop();
}

}  // namespace game
