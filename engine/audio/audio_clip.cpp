#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <sndfile.h>

namespace engine {

namespace {

// Closes the file on every way out of Decode.
struct SndFile {
  SNDFILE* file = nullptr;
  ~SndFile() {
    if (file) sf_close(file);
  }
};

// A day of stereo sound at 48 kHz is far beyond any game sound; a header claiming more is corrupt, and
// believing it would try to allocate gigabytes.
constexpr sf_count_t kMaxFrames = sf_count_t{48000} * 60 * 60 * 24;

int16_t ToSample(float v) {
  if (!(v == v)) return 0;  // NaN in a float file
  const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(std::lrint(scaled));
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)) {
  if (channels != 1 && channels != 2) {
    error_ = name_ + ": " + std::to_string(channels) + " channels; only mono and stereo sounds are supported";
    return;
  }
  if (sampleRate <= 0) {
    error_ = name_ + ": the sample rate must be positive, not " + std::to_string(sampleRate);
    return;
  }
  channels_ = channels;
  sampleRate_ = sampleRate;
  // A trailing half frame cannot be played; drop it rather than read past the end later.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  frames_ = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
  samples_ = std::move(samples);
}

std::shared_ptr<const AudioClip> AudioClip::Failed(std::string name, std::string error) {
  auto clip = std::make_shared<AudioClip>(std::move(name), 1, 44100, std::vector<int16_t>{});
  clip->error_ = std::move(error);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::filesystem::path& file, std::string name) {
  const std::string where = file.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    return Failed(std::move(name), where + ": no such sound file");
  }
  SF_INFO info{};
  SndFile sf;
  sf.file = sf_open(where.c_str(), SFM_READ, &info);
  if (!sf.file) {
    return Failed(std::move(name), where + ": cannot decode the sound (" + sf_strerror(nullptr) + ")");
  }
  if (info.channels != 1 && info.channels != 2) {
    return Failed(std::move(name), where + ": " + std::to_string(info.channels) +
                                       " channels; only mono and stereo sounds are supported");
  }
  if (info.samplerate <= 0 || info.frames < 0 || info.frames > kMaxFrames) {
    return Failed(std::move(name), where + ": the file's header is corrupt (" + std::to_string(info.frames) +
                                       " frames at " + std::to_string(info.samplerate) + " Hz)");
  }
  // Read as float whatever the file holds: libsndfile scales every integer width to [-1, 1], and reading a
  // float file straight into 16-bit would not scale it at all.
  std::vector<float> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(sf.file, raw.data(), info.frames);
  if (got < 0 || (got < info.frames && sf_error(sf.file) != SF_ERR_NO_ERROR)) {
    return Failed(std::move(name), where + ": the sound data cannot be read (" + sf_strerror(sf.file) + ")");
  }
  raw.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  std::vector<int16_t> samples(raw.size());
  std::transform(raw.begin(), raw.end(), samples.begin(), ToSample);
  return std::make_shared<AudioClip>(std::move(name), info.channels, info.samplerate, std::move(samples));
}

}  // namespace engine
