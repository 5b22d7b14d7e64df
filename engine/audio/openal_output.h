#pragma once
// Engine-internal: the OpenAL device behind the audio system. Only the audio system includes this header.
//
// It owns the device, its context, one OpenAL buffer per clip it has been asked to play and one OpenAL source
// per game source that has played. It never decides anything: every frame the audio system hands it each
// source's state and it makes the device match (start over when the play serial moved on, pause, resume,
// stop, gains and pitch). OpenAL's own notion of "stopped" is ignored on purpose, since the state is ours; a
// device that finished a sound a little early simply stays quiet until our clock agrees. A new play starts on the
// device from where it began on the source (startPosition), and a sound that ran out on our clock is left to end on
// the device: the device hears a play up to a frame after the clock started it (audio_source.h), and starting it
// where the clock had got to, or stopping it where the clock ended, would cut that frame off one end or the other.
// OpenAL types stay in the .cpp file; ids here are plain unsigned numbers.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/handle.h"

namespace engine {

struct VoiceState {
  std::shared_ptr<const AudioClip> clip;
  bool playing = false;
  bool paused = false;
  bool ranOut = false;       // stopped at the clip's end on our clock: the device lets it finish
  double startPosition = 0;  // where the current play began
  uint64_t playSerial = 0;
  float gain = 0;
  float pitch = 1;
  bool loop = false;
};

class OpenALOutput {
 public:
  // Opens the named device (empty: the default). Check ok(); on failure error() says why and nothing is held.
  explicit OpenALOutput(const std::string& deviceName);
  ~OpenALOutput();
  OpenALOutput(const OpenALOutput&) = delete;
  OpenALOutput& operator=(const OpenALOutput&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  const std::string& deviceName() const { return name_; }

  void Sync(SlotId key, const VoiceState& state);
  void Release(SlotId key);
  std::optional<RenderedVoice> Rendered(SlotId key) const;

 private:
  struct Voice {
    unsigned source = 0;
    uint64_t serial = 0;
    const AudioClip* clip = nullptr;
    RenderedVoice told;
  };
  struct Buffer {
    std::shared_ptr<const AudioClip> clip;  // keeps the clip, so its address is never reused while we key by it
    unsigned buffer = 0;
  };
  static uint64_t Key(SlotId id) { return (uint64_t{id.index} << 32) | id.generation; }
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  Voice* VoiceFor(SlotId key);
  void Start(Voice& v, const VoiceState& state);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::string name_;
  std::string error_;
  std::map<const AudioClip*, Buffer> buffers_;
  std::map<uint64_t, Voice> voices_;
  bool warnedNoSource_ = false;
};

}  // namespace engine
