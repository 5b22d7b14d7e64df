#pragma once
// A sound as samples: decoded PCM, mono or stereo, ready to be played by any number of sources at once.
//
// Clips are shared and never change once made: the audio system caches one per resource path and hands out
// the same clip to every source that asks, so hold them by std::shared_ptr<const AudioClip>. Every file is
// decoded through libsndfile (WAV and OGG Vorbis; 8/16/24/32-bit integer and float samples) and kept as
// 16-bit samples, the format every OpenAL device plays; the precision lost on float files is below what a
// game's sounds need. A clip that could not be made is empty (no frames, so it plays as silence) and says why
// in error(): decoding never throws and never crashes on a bad file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // samples are interleaved (left, right, left, ...) for stereo. channels must be 1 or 2 and sampleRate
  // positive; anything else makes an empty clip with an error.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
  // An empty clip that tells why it is empty.
  static std::shared_ptr<const AudioClip> Failed(std::string name, std::string error);
  // Decodes a whole file. The result is never null; on failure it is empty and error() names the file.
  static std::shared_ptr<const AudioClip> Decode(const std::filesystem::path& file, std::string name);

  // The resource path the clip was asked for by ("sounds/ui/click"), or the name it was made with.
  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  int64_t frames() const { return frames_; }
  // Seconds of sound at pitch 1.
  double length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
  const std::vector<int16_t>& samples() const { return samples_; }
  bool empty() const { return frames_ == 0; }
  // Why the clip is empty when it should not be; empty text for a clip that decoded.
  const std::string& error() const { return error_; }

 private:
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  int64_t frames_ = 0;
  std::vector<int16_t> samples_;
  std::string error_;
};

}  // namespace engine
