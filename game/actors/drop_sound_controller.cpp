#include "game/actors/drop_sound_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collision.h"

namespace game {

namespace {
constexpr const char* kCanDropSoundCall = "CanDropSoundInvoke";
constexpr const char* kVolumeResetRoutine = "_ResetVolume";

engine::Vec2 VelocityOf(const engine::Rigidbody2D* body) {
  return body ? body->velocity() : engine::Vec2{};
}

// How hard the contact struck: the speed it took out of the two bodies, never more than their speed before it. A
// landing loses its fall (a bounce counts once), while a body rolling or sliding over the seam between two blocks
// begins a new contact at full speed and loses next to nothing: judged by the plain relative speed, every seam of
// a row of blocks was a thump.
float ImpactSpeed(const engine::Collision& collision, const engine::Rigidbody2D* self) {
  const engine::Vec2 now = VelocityOf(collision.rigidbody.get()) - VelocityOf(self);
  return std::min(collision.relativeSpeed(), (collision.relativeVelocity - now).length());
}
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
  const float speed =
      ImpactSpeed(collision, collision.thisCollider ? collision.thisCollider->attachedRigidbody() : nullptr);
  if (speed <= minimumSoundVelocity) return;

  StopRoutine(kVolumeResetRoutine);
  if (!dropSounds.empty()) {
    // A single sound takes no draw: the game's one generator also spins the bombs and turns the blasts, and a draw
    // spent on a choice that cannot differ would change every later one (and with them the recorded wins).
    const size_t pick =
        dropSounds.size() == 1
            ? 0
            : static_cast<size_t>(engine::Engine::Current().random().Range(0, static_cast<int>(dropSounds.size())));
    source->SetClip(dropSounds[pick].path);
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
