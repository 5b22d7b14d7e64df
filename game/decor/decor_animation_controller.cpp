/*
 * Runs a decor prop in one of two modes. An infinite prop waits a random time once, then starts
 * one looping sequence. Otherwise PlayRag plays a random sequence from animationNames and
 * NextDelay, its callback, queues the next PlayRag, as long as there is a level that is not
 * passed. InitDecorAnimation must come first, since shifts are measured from the position it
 * stores. currentNumAnimation links the chosen sequence to its entry in the sound lists.
 */
#include "game/decor/decor_animation_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/notification_center.h"

namespace game {

namespace {

constexpr float kFirstPerformanceEarliest = 1;

engine::Random& DecorRandom() {
  return engine::Engine::Current().random();
}

// Start and OnDestroy both build their callback here, so that removal names the same object and
// method as registration.
NotificationCenter::Callback PauseCallback(DecorAnimationController* decor) {
  return NotificationCenter::Callback::Bind(decor, &DecorAnimationController::PauseSounds);
}

}  // namespace

void DecorAnimationController::Start() {
  InitDecorAnimation();
  NotificationCenter::getI().addCallback(Constants::PAUSE_DECOR_SOUND_NOTIFY, PauseCallback(this));
  listening_ = true;
}

void DecorAnimationController::OnDestroy() {
  if (listening_) NotificationCenter::getI().removeCallback(Constants::PAUSE_DECOR_SOUND_NOTIFY, PauseCallback(this));
  listening_ = false;
}

void DecorAnimationController::InitDecorAnimation() {
  InitMovieClipBase(0, false);
  _initPosition = transform().position();
  if (!infinite) {
    if (animationNames.empty())
      engine::log::Error("decor \"{}\": no animationNames, so it never performs", object().name());
    PlayRagAfter(kFirstPerformanceEarliest, maxDelay);
    return;
  }
  if (needToSetToFirstFrameWnehStart) {
    if (AnimationMovieClipController* player = GetAnimationOfMovieClip())
      player->SetConcreteFrame(AnimationMovieClipController::kFirstSequence, 0);
  }
  CallLater("_StartInfiniteAnimation", DecorRandom().Range(0.0f, maxPredelForRandomInfiniteAnimation),
            [this] { StartInfiniteAnimation(); });
}

void DecorAnimationController::PlayRagAfter(float from, float to) {
  CallLater(std::string(kPlayRagCall), DecorRandom().Range(from, to), [this] { PlayRag(); });
}

void DecorAnimationController::StartInfiniteAnimation() {
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player) return;
  std::string_view sequence = kInfiniteSequence;
  if (useForInfiniteFirstSpecifiedAnimation && !animationNames.empty()) sequence = animationNames.front();
  player->PlayAnimation(sequence, {}, true, true, 0, delayBetweenFrames, 0, {});
}

void DecorAnimationController::PlayRag() {
  LevelController* level = LevelController::levelController.get();
  // Returning here ends the cycle: the next call is queued only by NextDelay, which is handed to
  // PlayAnimation below.
  if (!level || level->IsLevelPassed()) return;
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player || animationNames.empty()) return;

  engine::Random& random = DecorRandom();
  if (useInterval == PositionInterval::Y) {
    // The shift is added to the stored start, not to the current position, so the prop does not
    // drift over many performances.
    transform().SetPosition(_initPosition + engine::Vec3{0, random.Range(intervalMin, intervalMax), 0});
  } else if (useInterval == PositionInterval::X) {
    transform().SetPosition(_initPosition + engine::Vec3{random.Range(intervalMin, intervalMax), 0, 0});
  }
  const int times = concreteTimes > 0 ? concreteTimes : random.Range(1, maxTimesPerAnimation);
  // Set before PlayAnimation, because StartCycle reads it through SoundOfCurrent. Range must leave
  // out its upper end for integers: with 3 names the index is 0, 1 or 2.
  currentNumAnimation = random.Range(0, static_cast<int>(animationNames.size()));
  player->PlayAnimation(
      animationNames[static_cast<size_t>(currentNumAnimation)], [this] { NextDelay(); }, true, false, times,
      delayBetweenFrames, 0, {}, 0, {}, [this] { StartCycle(); });
  if (const engine::AssetPath* once = SoundOfCurrent(false)) PlayOnDecorSource(*once);
}

void DecorAnimationController::StartCycle() {
  if (const engine::AssetPath* everyCycle = SoundOfCurrent(true)) PlayOnDecorSource(*everyCycle);
}

void DecorAnimationController::NextDelay() {
  // With a maxDelay of 8 the next wait is between 4 and 8.
  PlayRagAfter(maxDelay / 2, maxDelay);
}

const engine::AssetPath* DecorAnimationController::SoundOfCurrent(bool repeating) const {
  const auto index = static_cast<size_t>(currentNumAnimation);
  if (index >= soundsOfAnimations.size() || soundsOfAnimations[index].empty()) return nullptr;
  // The sound lists go by the index in animationNames but may be shorter. With two sounds and
  // soundsRepeating {true}, index 0 answers only when a repeating sound is asked for, index 1 only
  // when it is not, and index 2 gives nullptr.
  const bool repeats = index < soundsRepeating.size() && soundsRepeating[index];
  return repeats == repeating ? &soundsOfAnimations[index] : nullptr;
}

void DecorAnimationController::PlayOnDecorSource(const engine::AssetPath& sound) {
  engine::AudioSource* source = audioSourceDecor.get();
  if (!source) return;
  source->SetClip(std::string_view(sound.path));
  GameManager::PlaySound(source);
}

void DecorAnimationController::PlayInfiniteSound() {
  audioSourceDecor.With([](engine::AudioSource& source) {
    source.SetEnabled(true);
    source.Play();
  });
}

void DecorAnimationController::PauseSounds(engine::SceneObject* /*sender*/) {
  audioSourceDecor.With([](engine::AudioSource& source) { source.Pause(); });
}

}  // namespace game
