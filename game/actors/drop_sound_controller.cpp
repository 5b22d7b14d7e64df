#include "game/actors/drop_sound_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collision.h"

namespace game {

namespace {
constexpr const char* kCanDropSoundCall = "CanDropSoundInvoke";
constexpr const char* kVolumeResetRoutine = "_ResetVolume";
}  // namespace

void DropSoundController::Start() {
  dropAS.With([this](engine::AudioSource& source) {
    initVolume = source.volume();
    maximumVolume = source.volume();
  });
  CallLater(kCanDropSoundCall, preventArrangeSound ? kArrangeSilence : pauseBetweenSound,
            [this] { CanDropSoundInvoke(); });
}

void DropSoundController::ClearPreventArrangeSound() {
  preventArrangeSound = false;
  // Before the first frame Start reads the flag itself. After it, the arrange silence is already scheduled: the
  // thrown body would land unheard, so the wait is replaced by the ordinary pause.
  if (started() && IsCallPending(kCanDropSoundCall)) {
    CancelCalls(kCanDropSoundCall);
    CallLater(kCanDropSoundCall, pauseBetweenSound, [this] { CanDropSoundInvoke(); });
  }
}

void DropSoundController::OnCollisionEnter(const engine::Collision& collision) {
  engine::AudioSource* source = dropAS.get();
  if (!source || !source->enabled() || !dropSoundEnabled || !canDropSound) return;
  const float speed = collision.relativeSpeed();
  if (speed <= minimumSoundVelocity) return;

  StopRoutine(kVolumeResetRoutine);
  if (!dropSounds.empty()) {
    const int pick = engine::Engine::Current().random().Range(0, static_cast<int>(dropSounds.size()));
    source->SetClip(dropSounds[static_cast<size_t>(pick)].path);
  }
  source->SetVolume(std::clamp(maximumVolume * speed / maximumSoundVelocity, 0.0f, 1.0f));
  const auto& clip = source->clip();
  currentClipLenght = static_cast<float>(clip ? clip->length() : 0.0) + kClipTail;
  source->Play();
  StartRoutine(ResetVolumeAfter(currentClipLenght), kVolumeResetRoutine);

  canDropSound = false;
  CallLater(kCanDropSoundCall, pauseBetweenSound, [this] { CanDropSoundInvoke(); });
}

engine::Routine DropSoundController::ResetVolumeAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  dropAS.With([this](engine::AudioSource& source) { source.SetVolume(initVolume); });
}

}  // namespace game
