/*
 * Keeps a source's playing state and position by arithmetic on the real clock, never by asking the
 * device. Play, UnPause and SetTime stamp clock_ with the present time; AdvanceClock adds the time
 * since that stamp, scaled by pitch, and stops or wraps at the clip's end. Awake has to load the
 * clip before OnEnable, which starts a sound only when clip_ is set.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

constexpr float kMaxPitch = 10;
// The clock's sums of 1/60 s steps do not land exactly on a clip's length; within this the end counts as
// reached.
constexpr double kEndEpsilon = 1e-6;

}  // namespace

double AudioSource::Now() {
  return Engine::exists() ? Engine::Current().time().realtimeSinceStartup : 0.0;
}

void AudioSource::EnsureRegistered() {
  if (registered_) return;
  if (AudioSystem* system = AudioSystem::Current()) {
    system->Register(*this);
    // Set only once a system has taken the source, so a later Awake, OnEnable or Play tries again.
    registered_ = true;
  } else {
    log::WarnOnce("No audio system in this run: sources keep their state but their clocks do not move");
  }
}

void AudioSource::Awake() {
  EnsureRegistered();
  // A clip already set by code is kept over the path from the file.
  if (!clipPath_.empty() && !clip_) {
    if (AudioSystem* system = AudioSystem::Current()) clip_ = system->LoadClip(clipPath_.path);
  }
}

void AudioSource::OnEnable() {
  EnsureRegistered();
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::SetClip(std::string_view resourcePath) {
  AudioSystem* system = AudioSystem::Current();
  if (!system) {
    log::WarnOnce("No audio system in this run: clips cannot be loaded");
    SetClip(std::shared_ptr<const AudioClip>{});
    // Must follow the SetClip call, which empties the path; keeping it lets a later Awake load the
    // clip.
    clipPath_.path = resourcePath;
    return;
  }
  SetClip(system->LoadClip(resourcePath));
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
  clipPath_.path = clip_ ? clip_->name() : std::string();
}

void AudioSource::Play() {
  if (!clip_ || clip_->empty()) {
    Stop();
    return;
  }
  if (!isActiveAndEnabled()) {
    log::WarnOnce("A disabled or inactive sound source was asked to play; it stays silent");
    return;
  }
  EnsureRegistered();
  playing_ = true;
  paused_ = false;
  ranOut_ = false;
  position_ = startPosition_ = 0;
  clock_ = Now();
  ++playSerial_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  ranOut_ = false;
  position_ = 0;
}

void AudioSource::Pause() {
  if (!playing_) return;
  // The position stays where the last AdvanceClock left it; time since then is not counted.
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_ || !isActiveAndEnabled()) return;
  paused_ = false;
  playing_ = true;
  clock_ = Now();  // the paused stretch does not count
}

void AudioSource::SetTime(double seconds) {
  const double length = clip_ ? clip_->length() : 0.0;
  position_ = startPosition_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
  ranOut_ = false;
  clock_ = Now();
  ++playSerial_;
}

float AudioSource::clampedVolume() const {
  // std::clamp hands NaN back unchanged, so it is tested for first.
  return std::isnan(volume_) ? 0.0f : std::clamp(volume_, 0.0f, 1.0f);
}

float AudioSource::clampedPitch() const {
  return std::isnan(pitch_) ? 1.0f : std::clamp(pitch_, 0.0f, kMaxPitch);
}

float AudioSource::GainIn(const AudioMixer& mixer) const {
  return mute_ ? 0.0f : clampedVolume() * mixer.GroupGain(outputGroup_);
}

float AudioSource::effectiveGain() const {
  if (const AudioSystem* system = AudioSystem::Current()) return GainIn(system->mixer());
  return mute_ ? 0.0f : clampedVolume();
}

void AudioSource::AdvanceClock(double now) {
  if (!playing_) return;
  const double elapsed = std::max(0.0, now - clock_);
  clock_ = now;
  const double length = clip_ ? clip_->length() : 0.0;
  // Also keeps a zero length away from the fmod below.
  if (length <= 0) {
    Stop();
    return;
  }
  position_ += elapsed * clampedPitch();
  if (position_ + kEndEpsilon < length) return;
  if (!loop_) {
    Stop();
    // Has to come after Stop, which clears the flag.
    ranOut_ = true;
    return;
  }
  // A step may pass the end several times: with a length of 2, position 5.5 wraps to 1.5.
  position_ = std::fmod(position_, length);
  // A position just short of the end, such as 1.9999995 of 2, counts as the end but survives fmod,
  // so it is sent to the start here.
  if (position_ + kEndEpsilon >= length) position_ = 0;
}

}  // namespace engine
