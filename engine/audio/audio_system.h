#pragma once
// The audio subsystem: the clip cache, the mixer, the clocks of every source, and the device that renders
// them.
//
// Each frame, in AfterTimers, it brings the mixer's blend and every source's clock up to the engine's real
// time, then tells the device (OpenAL) what each source now is: clip, playing or not, gain, pitch, loop.
// Nothing of the game's state depends on the device. A run without one (headless, no sound card, OpenAL
// failing to open) is not an error: it logs once that the game is silent and runs the very same state
// machine. A headless run never opens a device.
//
// Clips are found by resource path ("sounds/ui/click") in the content folder and then in the build's generated
// content (the resources' generated folder, where the build writes synthesised sounds), as the file itself or
// with ".wav" or ".ogg" added. Each path is decoded once and cached for the run, failures included, so a missing
// sound is reported once and then plays as silence.
//
// The mixer's snapshots come from the content file "audio/mixer" (content/audio/mixer.json); a missing or
// broken file is logged with its name and the mixer runs with every gain at 1.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/handle.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioSource;
class Engine;
class OpenALOutput;

struct AudioSettings {
  // Whether to open a sound device; unset means "unless the run is headless". Tests set it to reach OpenAL.
  std::optional<bool> openDevice;
  std::string deviceName;  // empty: the system's default output
  // More folders searched for sounds, after the content and generated folders.
  std::vector<std::filesystem::path> soundRoots;
  std::string mixerResource = "audio/mixer";
};

// What the device was last told about a source (for checks that the device follows the state).
struct RenderedVoice {
  bool playing = false;
  bool paused = false;
  float gain = 0;
  float pitch = 1;
  bool loop = false;
  double startedAt = 0;  // seconds into the clip the device was told to start the current play from
};

class AudioSystem final : public Subsystem {
 public:
  explicit AudioSystem(Engine& engine, AudioSettings settings = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The running engine's audio system, or nullptr when there is no engine or it has none.
  static AudioSystem* Current();

  // The clip for a resource path; never null (empty, with its error logged once, when it cannot be loaded).
  std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);
  // Decodes now, so that a later SetClip does not stall a frame.
  void Preload(std::string_view resourcePath) { LoadClip(resourcePath); }
  // The file a resource path resolves to, or nullopt.
  std::optional<std::filesystem::path> FindSound(std::string_view resourcePath) const;

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }
  // Blends to the snapshot over `seconds` of real time from now (0: at once). An unknown name is logged and
  // changes nothing; returns whether the snapshot exists.
  bool TransitionTo(std::string_view snapshot, float seconds);

  // Whether a device is rendering sound.
  bool deviceOpen() const;
  std::optional<RenderedVoice> Rendered(const AudioSource& source) const;

  void AfterTimers() override;

  // Sources join when they wake; the system forgets them once they are destroyed.
  void Register(AudioSource& source);

 private:
  void OpenDevice(bool headless, const AudioSettings& settings);
  void LoadMixer(const std::string& resource);

  Engine& engine_;
  std::vector<std::filesystem::path> roots_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  AudioMixer mixer_;
  // In the order they joined. A Ref keeps its slot id after its source is gone: that is the device's key.
  std::vector<Ref<AudioSource>> sources_;
  std::unique_ptr<OpenALOutput> output_;
};

}  // namespace engine
