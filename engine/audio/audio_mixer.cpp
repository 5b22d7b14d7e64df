/*
 * Turns a JSON mixer file into checked snapshots and moves the four group gains between them.
 * Parsing fails at a mistake instead of skipping it, so a mixer built from a file has at least one
 * snapshot and starts at one that exists. After that TransitionTo records the two ends of a blend
 * and its start time, and Advance works out the current gains from them. Both must be given times
 * from the same clock.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/io/json_reader.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 4> kGroupKeys{"Master", "Music", "GameSounds", "UISounds"};

// A key that matches none of the three tests falls through to the UI gain, so pass only names from
// kGroupKeys; a new group needs a branch here as well.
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

MixerSnapshot ParseSnapshot(const JsonReader& j) {
  j.ExpectObject("an object with a \"name\" and a gain for each group");
  MixerSnapshot s;
  s.name = j.Field("name").String();
  if (s.name.empty()) j.Field("name").FailValue("must not be empty");
  const JsonReader named = j.Named("snapshot '" + s.name + "'");
  named.OnlyKeys({"name", "about", "Master", "Music", "GameSounds", "UISounds"});
  if (const auto about = named.Find("about")) about->String();
  for (std::string_view key : kGroupKeys) {
    const auto gain = named.Find(key);
    if (!gain) named.Fail("no gain for the group \"" + std::string(key) + "\"");
    GainFor(s.gains, key) = static_cast<float>(gain->NumberIn(0.0, 1.0));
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
  // Reached only by a value outside the enum; 1 leaves the group's gain to Master alone.
  return 1;
}

AudioMixer::AudioMixer(std::vector<MixerSnapshot> snapshots, std::string_view initial)
    : snapshots_(std::move(snapshots)) {
  // An unknown name falls back to the first snapshot. With no snapshots the gains stay at 1 and
  // target_ stays empty.
  const MixerSnapshot* start = initial.empty() ? nullptr : FindSnapshot(initial);
  if (!start && !snapshots_.empty()) start = &snapshots_.front();
  if (start) {
    current_ = from_ = to_ = start->gains;
    target_ = start->name;
  }
}

AudioMixer AudioMixer::Load(const std::filesystem::path& file) {
  return Parse(ReadJsonFile(file, file.string()), file.string());
}

AudioMixer AudioMixer::Parse(const Json& json, const std::string& file) {
  const JsonReader root(json, file);
  root.ExpectObject("an object with \"snapshots\"");
  root.OnlyKeys({"snapshots", "initialSnapshot"});
  const JsonReader list = root.Field("snapshots");
  std::vector<MixerSnapshot> snapshots;
  for (const JsonReader& item : list.Items()) {
    MixerSnapshot s = ParseSnapshot(item);
    for (const auto& other : snapshots) {
      if (other.name == s.name) item.Fail("the snapshot \"" + s.name + "\" is listed twice");
    }
    snapshots.push_back(std::move(s));
  }
  if (snapshots.empty()) list.FailValue("must list at least one snapshot");
  std::string initial;
  // Without this key the name stays empty, which makes the constructor pick the first snapshot.
  if (const auto given = root.Find("initialSnapshot")) {
    initial = given->String();
    const bool known =
        std::any_of(snapshots.begin(), snapshots.end(), [&](const MixerSnapshot& s) { return s.name == initial; });
    if (!known) given->FailValue("names no snapshot (\"" + initial + "\")");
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
  // Starting from the gains heard now avoids a jump: a fade from 1 to 0 interrupted halfway goes
  // on from 0.5.
  from_ = current_;
  start_ = now;
  duration_ = seconds;
  blending_ = true;
  return true;
}

void AudioMixer::Advance(double now) {
  if (!blending_) return;
  const double elapsed = now - start_;
  // Ending on to_ itself leaves no rounding error from the blend in the final gains.
  if (elapsed + kTimeEpsilon >= duration_) {
    current_ = to_;
    blending_ = false;
    return;
  }
  // A time before start_ counts as no progress. Going from 1 to 0 over 2 seconds, 0.5 seconds in
  // gives t = 0.25 and a gain of 0.75.
  current_ = Blend(from_, to_, std::max(0.0, elapsed) / duration_);
}

}  // namespace engine
