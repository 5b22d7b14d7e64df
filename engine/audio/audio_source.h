#pragma once
// A component that plays one clip at a time into a mixer group: the game's only way to make a sound.
//
// The playing state and the position are ours, not the device's: they advance on the engine's real clock once
// per frame (in the audio system's AfterTimers), scaled by pitch and untouched by the time scale, so a
// headless run, a test and a player at a real sound card see the same isPlaying() and time() on the same
// frame. The device only renders what this state says. A clip counts from the frame after Play: a source
// started during frame N reads time() 0 at the end of frame N and 1/60 s x pitch at the end of frame N+1. A
// non-looping source stops by itself once time() reaches the clip's length (time() then reads 0 again); a
// looping one wraps.
//
// The device hears a play only at the next sync, which for a sound started after the clocks ran (LateUpdate, where
// the cannon fires, end-of-frame routines, a scene's Awake after a load) is a frame or a load later than the
// clock's start. So the device starts every play from where it began (startPosition()), never from where the clock
// has got to meanwhile: that would swallow the first frame of the sound, which is its attack. The device then runs
// up to a frame behind the clock, and a sound that ran out on the clock (ranOut()) is left to finish on the device
// instead of being cut there; Stop cuts at once.
//
// Play always starts from the beginning and cuts what the source was playing: there is no sound "over the
// top" of another on one source. A source that is disabled, or whose object is inactive, stops and will not
// start. Out-of-range settings are clamped where they are used (volume to [0, 1], pitch to [0, 10], NaN to
// the default), so a bad value from a file or a formula never reaches the device. Pitch 0 holds the sound in
// place; there is no reversed playback.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/scene/field_types.h"

namespace engine {

class AudioSystem;
class ComponentRegistry;

class AudioSource : public Component {
 public:
  // The clip, loaded through the audio system's cache by resource path ("sounds/ui/click"). A path that
  // cannot be loaded gives an empty clip (the error is logged once): the source then plays nothing. Both stop
  // the source.
  void SetClip(std::string_view resourcePath);
  void SetClip(std::shared_ptr<const AudioClip> clip);  // nullptr clears it
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  // From the start; cuts what was playing. Does nothing without a clip, with an empty clip, or while the
  // source is disabled or its object inactive (that last is logged once, as the game asked for a sound it
  // will not hear).
  void Play();
  void Stop();     // back to the start
  void Pause();    // keeps the position; only a playing source pauses
  void UnPause();  // goes on from where Pause left it
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // Seconds into the clip. SetTime clamps into the clip and keeps the state (playing, paused or stopped).
  double time() const { return position_; }
  void SetTime(double seconds);
  // Where the current play began: 0 after Play, the place SetTime sought to.
  double startPosition() const { return startPosition_; }
  // The last play stopped by reaching the clip's end, not by Stop, SetClip or being disabled.
  bool ranOut() const { return ranOut_; }

  float volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume; }
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  AudioGroup outputGroup() const { return outputGroup_; }
  void SetOutputGroup(AudioGroup group) { outputGroup_ = group; }

  // The settings as the device gets them.
  float clampedVolume() const;
  float clampedPitch() const;
  // volume x group gain x Master, 0 when muted; what the device is told. Without an audio system the mixer's
  // gains count as 1.
  float effectiveGain() const;
  float GainIn(const AudioMixer& mixer) const;

  // Moves the clock on to `now` (real seconds); the audio system calls it once per frame.
  void AdvanceClock(double now);
  // Bumped by every Play and SetTime, so the device knows to start over even when nothing else differs.
  uint64_t playSerial() const { return playSerial_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void RegisterAudioComponents(ComponentRegistry& registry);
  void EnsureRegistered();
  static double Now();

  // Set by files; the defaults are these initialisers.
  AssetPath clipPath_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
  AudioGroup outputGroup_ = AudioGroup::GameSounds;

  std::shared_ptr<const AudioClip> clip_;
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;       // seconds into the clip
  double startPosition_ = 0;  // where the current play began
  bool ranOut_ = false;
  double clock_ = 0;  // the real time position_ was last brought up to
  uint64_t playSerial_ = 0;
  bool registered_ = false;
};

}  // namespace engine
