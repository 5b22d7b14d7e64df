/*
 * Resolves sound paths to cached clips and, once a frame, carries the state of the live sources to
 * an optional output device. The constructor fills the search roots, loads the mixer and then
 * tries the device; a null output_ stands for silence and is checked before use. LoadClip goes
 * through FindSound on a cache miss and stores the outcome, good or bad, under the path.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/audio_source.h"
#include "engine/audio/openal_output.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The bare path is tried first, then the suffixes, all within one root before the next: "ui/click"
// gives click, click.wav, click.ogg.
constexpr const char* kSoundExtensions[] = {"", ".wav", ".ogg"};

// The same rule as every other resource: a path names something inside a root, never above or beside it.
bool StaysInside(std::string_view path) {
  // Joining a root with an absolute path would discard the root, so a leading separator is
  // refused.
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find_first_of("/\\", start);
    // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
    if (path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..") {
      return false;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, AudioSettings settings) : engine_(engine) {
  roots_.push_back(engine.resources().contentRoot());
  if (const auto& generated = engine.resources().generatedRoot()) roots_.push_back(*generated);
  roots_.insert(roots_.end(), settings.soundRoots.begin(), settings.soundRoots.end());
  LoadMixer(settings.mixerResource);
  OpenDevice(engine.app().headless(), settings);
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
  return Engine::exists() ? Engine::Current().Get<AudioSystem>() : nullptr;
}

void AudioSystem::OpenDevice(bool headless, const AudioSettings& settings) {
  const bool open = settings.openDevice.value_or(!headless);
  if (!open) {
    log::Info("No sound device in a headless run: the game is silent");
    return;
  }
  auto output = std::make_unique<OpenALOutput>(settings.deviceName);
  if (!output->ok()) {
    log::Warn("Cannot open a sound device ({}): the game is silent", output->error());
    return;
  }
  log::Info("Sound device: {}", output->deviceName());
  // Kept only once ok() holds, so a non-null output_ means a usable context.
  output_ = std::move(output);
}

void AudioSystem::LoadMixer(const std::string& resource) {
  const auto file = engine_.resources().Find(resource);
  if (!file) {
    log::Error("No mixer file \"{}\" in {}: every sound plays at full group gain", resource,
               engine_.resources().contentRoot().string());
    return;
  }
  try {
    // When Load throws, the assignment never happens and mixer_ keeps its default state.
    mixer_ = AudioMixer::Load(*file);
  } catch (const ContentError& e) {
    log::Error("{}; every sound plays at full group gain", e.what());
  }
}

std::optional<fs::path> AudioSystem::FindSound(std::string_view resourcePath) const {
  if (!StaysInside(resourcePath)) return std::nullopt;
  for (const auto& root : roots_) {
    const fs::path stem = root / fs::path(resourcePath);
    for (const char* extension : kSoundExtensions) {
      fs::path candidate = stem;
      // Appended rather than replacing an extension, so "step.1" becomes "step.1.wav".
      candidate += extension;
      std::error_code ec;
      // With an error_code, a path that cannot be examined counts as not found instead of
      // throwing.
      if (fs::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view resourcePath) {
  if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second;
  std::shared_ptr<const AudioClip> clip;
  if (!StaysInside(resourcePath)) {
    clip = AudioClip::Failed(std::string(resourcePath), "the sound path \"" + std::string(resourcePath) +
                                                            "\" must name a file inside the content folders");
  } else if (auto file = FindSound(resourcePath)) {
    clip = AudioClip::Decode(*file, std::string(resourcePath));
  } else {
    std::string looked;
    for (const auto& root : roots_)
      looked += (looked.empty() ? "" : ", ") + root.string();
    clip = AudioClip::Failed(std::string(resourcePath),
                             "no sound \"" + std::string(resourcePath) + "\" (.wav or .ogg) in " + looked);
  }
  if (!clip->error().empty()) log::Error("Sound \"{}\": {}; it plays as silence", resourcePath, clip->error());
  // Keyed by the path as given: "click" and "click.wav" get separate entries even if both resolve
  // to one file.
  clips_.emplace(std::string(resourcePath), clip);
  return clip;
}

bool AudioSystem::TransitionTo(std::string_view snapshot, float seconds) {
  // The blend starts on the same real-time clock that AfterTimers passes to Advance.
  if (mixer_.TransitionTo(snapshot, seconds, engine_.time().realtimeSinceStartup)) return true;
  log::Error("No mixer snapshot \"{}\"; the mix stays as it is", snapshot);
  return false;
}

bool AudioSystem::deviceOpen() const {
  return output_ != nullptr;
}

std::optional<RenderedVoice> AudioSystem::Rendered(const AudioSource& source) const {
  return output_ ? output_->Rendered(source.slotId()) : std::nullopt;
}

void AudioSystem::Register(AudioSource& source) {
  const Ref<AudioSource> ref(&source);
  // A source listed twice would be advanced and synced twice a frame.
  if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioSystem::AfterTimers() {
  const double now = engine_.time().realtimeSinceStartup;
  // The mixer moves first because GainIn below reads it, so gains follow this frame's blend.
  mixer_.Advance(now);
  // Walk by index: a source's clock never creates sources, but keep it safe against one that joins meanwhile.
  size_t kept = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    // A copy, not a reference: a Register during the loop may reallocate sources_.
    Ref<AudioSource> ref = sources_[i];
    AudioSource* s = ref.get();
    if (!s) {
      // Last chance to free the voice, as the slot id leaves the list with this entry.
      if (output_) output_->Release(ref.slotId());
      continue;
    }
    s->AdvanceClock(now);
    if (output_) {
      // Filled by position, so the order must match the fields of VoiceState; swapped bools would
      // still compile.
      VoiceState state{s->clip(),       s->isPlaying(),    s->isPaused(),     s->ranOut(), s->startPosition(),
                       s->playSerial(), s->GainIn(mixer_), s->clampedPitch(), s->loop()};
      output_->Sync(ref.slotId(), state);
    }
    // Compacts in place and keeps the order; kept never passes i. With [A, gone, C], C moves to
    // index 1 and the resize leaves two.
    sources_[kept++] = ref;
  }
  sources_.resize(kept);
}

}  // namespace engine
