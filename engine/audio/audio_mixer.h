#pragma once
// The mixer: the groups every source plays into, and snapshots, named settings of the group gains that the
// game moves between ("all on", "music off", "paused", ...).
//
// Groups form one fixed tree: Master above Music, GameSounds and UISounds. A source's gain is its own volume
// times its group's gain times Master's. A snapshot gives all four gains; TransitionTo blends the current
// gains (wherever an earlier blend left them) linearly to the snapshot's over a number of seconds of REAL
// time, because the game switches mixes while the time scale is 0 (its pause menu). Snapshots come from a
// content file (see Load); the mixer never invents one, and an unknown name changes nothing. This class is
// plain state and arithmetic: the audio system advances it once per frame with the engine's clock.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/field_types.h"

namespace engine {

// The group a source plays into.
enum class AudioGroup { Music, GameSounds, UISounds };

template <>
struct EnumNames<AudioGroup> {
  static constexpr std::array<std::pair<std::string_view, AudioGroup>, 3> values{
      {{"Music", AudioGroup::Music}, {"GameSounds", AudioGroup::GameSounds}, {"UISounds", AudioGroup::UISounds}}};
};

// Linear gains in [0, 1].
struct MixerGains {
  float master = 1;
  float music = 1;
  float gameSounds = 1;
  float uiSounds = 1;

  float Of(AudioGroup group) const;
  bool operator==(const MixerGains&) const = default;
};

struct MixerSnapshot {
  std::string name;
  MixerGains gains;
};

class AudioMixer {
 public:
  // No snapshots; every gain 1 (what a run without a mixer file hears).
  AudioMixer() = default;
  // Starts at the first snapshot's gains unless initial names another.
  explicit AudioMixer(std::vector<MixerSnapshot> snapshots, std::string_view initial = {});

  // Reads a mixer file:
  //   {"initialSnapshot": "allEnable",
  //    "snapshots": [{"name": "allEnable", "about": "...", "Master": 1, "Music": 1, "GameSounds": 1,
  //                   "UISounds": 1}, ...]}
  // Every snapshot gives all four gains, each a number in [0, 1]; "about" is a note for the designer. Throws
  // ContentError naming the file, the snapshot and the key for any mistake (unknown keys included: a misspelt
  // group must not pass as "full volume").
  static AudioMixer Load(const std::filesystem::path& file);
  static AudioMixer Parse(const Json& json, const std::string& file);

  const std::vector<MixerSnapshot>& snapshots() const { return snapshots_; }
  const MixerSnapshot* FindSnapshot(std::string_view name) const;

  // Starts blending towards the snapshot, from `now` (real seconds) over `seconds`; 0 or less switches at
  // once. Returns false, changing nothing, when there is no snapshot of that name.
  bool TransitionTo(std::string_view snapshot, double seconds, double now);
  // Brings the blend up to `now` (real seconds).
  void Advance(double now);

  // The gains as of the last Advance (or switch).
  const MixerGains& gains() const { return current_; }
  // The group's gain with Master's folded in.
  float GroupGain(AudioGroup group) const { return current_.master * current_.Of(group); }
  bool transitioning() const { return blending_; }
  // The snapshot last asked for (the one being blended to, or reached); empty before any.
  const std::string& snapshot() const { return target_; }

 private:
  std::vector<MixerSnapshot> snapshots_;
  MixerGains current_;
  MixerGains from_;
  MixerGains to_;
  std::string target_;
  double start_ = 0;
  double duration_ = 0;
  bool blending_ = false;
};

}  // namespace engine
