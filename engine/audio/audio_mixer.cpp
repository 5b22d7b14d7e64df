#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/time.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 4> kGroupKeys{"Master", "Music", "GameSounds", "UISounds"};

float& GainFor(MixerGains& g, std::string_view key) {
  if (key == "Master") return g.master;
  if (key == "Music") return g.music;
  if (key == "GameSounds") return g.gameSounds;
  return g.uiSounds;
}

float Lerp(float a, float b, double t) {
  return static_cast<float>(a + (b - a) * t);
}

MixerGains Blend(const MixerGains& a, const MixerGains& b, double t) {
  return {Lerp(a.master, b.master, t), Lerp(a.music, b.music, t), Lerp(a.gameSounds, b.gameSounds, t),
          Lerp(a.uiSounds, b.uiSounds, t)};
}

MixerSnapshot ParseSnapshot(const Json& j, size_t index, const std::string& file) {
  const std::string at = file + ": snapshots[" + std::to_string(index) + "]";
  if (!j.is_object()) throw ContentError(at + ": expected an object");
  MixerSnapshot s;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
    throw ContentError(at + ": \"name\" must be a non-empty string");
  }
  s.name = name->get<std::string>();
  const std::string where = file + ": snapshot \"" + s.name + "\"";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "name") continue;
    if (key == "about") {
      if (!it->is_string()) throw ContentError(where + ": \"about\" must be a string");
      continue;
    }
    if (std::find(kGroupKeys.begin(), kGroupKeys.end(), key) == kGroupKeys.end()) {
      throw ContentError(where + ": unknown key \"" + key + "\" (groups: Master, Music, GameSounds, UISounds)");
    }
    if (!it->is_number()) throw ContentError(where + ": \"" + key + "\" must be a number");
    const double v = it->get<double>();
    if (!(v >= 0.0 && v <= 1.0)) {
      throw ContentError(where + ": \"" + key + "\" is " + it->dump() + "; a gain lies in [0, 1]");
    }
    GainFor(s.gains, key) = static_cast<float>(v);
  }
  for (std::string_view key : kGroupKeys) {
    if (!j.contains(key)) throw ContentError(where + ": no gain for the group \"" + std::string(key) + "\"");
  }
  return s;
}

}  // namespace

float MixerGains::Of(AudioGroup group) const {
  switch (group) {
    case AudioGroup::Music:
      return music;
    case AudioGroup::GameSounds:
      return gameSounds;
    case AudioGroup::UISounds:
      return uiSounds;
  }
  return 1;
}

AudioMixer::AudioMixer(std::vector<MixerSnapshot> snapshots, std::string_view initial)
    : snapshots_(std::move(snapshots)) {
  const MixerSnapshot* start = initial.empty() ? nullptr : FindSnapshot(initial);
  if (!start && !snapshots_.empty()) start = &snapshots_.front();
  if (start) {
    current_ = from_ = to_ = start->gains;
    target_ = start->name;
  }
}

AudioMixer AudioMixer::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw ContentError(file.string() + ": cannot open the mixer file");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw ContentError(file.string() + ": not valid JSON");
  return Parse(json, file.string());
}

AudioMixer AudioMixer::Parse(const Json& json, const std::string& file) {
  if (!json.is_object()) throw ContentError(file + ": expected an object with \"snapshots\"");
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "snapshots" && it.key() != "initialSnapshot") {
      throw ContentError(file + ": unknown key \"" + it.key() + "\"");
    }
  }
  auto list = json.find("snapshots");
  if (list == json.end() || !list->is_array() || list->empty()) {
    throw ContentError(file + ": \"snapshots\" must be a non-empty list");
  }
  std::vector<MixerSnapshot> snapshots;
  for (size_t i = 0; i < list->size(); ++i) {
    MixerSnapshot s = ParseSnapshot((*list)[i], i, file);
    for (const auto& other : snapshots) {
      if (other.name == s.name) throw ContentError(file + ": the snapshot \"" + s.name + "\" is listed twice");
    }
    snapshots.push_back(std::move(s));
  }
  std::string initial;
  if (auto it = json.find("initialSnapshot"); it != json.end()) {
    if (!it->is_string()) throw ContentError(file + ": \"initialSnapshot\" must be a string");
    initial = it->get<std::string>();
    const bool known =
        std::any_of(snapshots.begin(), snapshots.end(), [&](const MixerSnapshot& s) { return s.name == initial; });
    if (!known) throw ContentError(file + ": \"initialSnapshot\" names no snapshot (\"" + initial + "\")");
  }
  return AudioMixer(std::move(snapshots), initial);
}

const MixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
  for (const auto& s : snapshots_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

bool AudioMixer::TransitionTo(std::string_view snapshot, double seconds, double now) {
  const MixerSnapshot* s = FindSnapshot(snapshot);
  if (!s) return false;
  target_ = s->name;
  to_ = s->gains;
  // NaN and negative durations mean "at once", never a blend that cannot end.
  if (!(seconds > kTimeEpsilon)) {
    current_ = from_ = to_;
    blending_ = false;
    return true;
  }
  from_ = current_;
  start_ = now;
  duration_ = seconds;
  blending_ = true;
  return true;
}

void AudioMixer::Advance(double now) {
  if (!blending_) return;
  const double elapsed = now - start_;
  if (elapsed + kTimeEpsilon >= duration_) {
    current_ = to_;
    blending_ = false;
    return;
  }
  current_ = Blend(from_, to_, std::max(0.0, elapsed) / duration_);
}

}  // namespace engine
