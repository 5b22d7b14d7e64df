#pragma once
// A level prop that comes alive on its own (an owl that blinks, a sign that creaks, a spider on its thread), or loops
// one sequence for ever (a torch's flame). It plays through the clip player of its rig and needs nothing from the
// level but the current level controller, which it asks only whether to go on.
//
// Now and then: after a random [1, maxDelay] s the prop performs a random sequence of animationNames for 1 to
// maxTimesPerAnimation - 1 cycles (concreteTimes, when set), back to "first" at the end; the next performance
// follows a random [maxDelay / 2, maxDelay] s after that end. Without a level controller, or once the level is won,
// a performance that is due does nothing and the prop stays still for good: the one running finishes first.
//
// The trap: the pause between performances is counted from the end of the last one, never from its start, so a long
// sequence never overlaps the next. Positions are drawn from _initPosition every time, so a prop that moves per
// performance (useInterval) never drifts.
//
// Sounds: soundsOfAnimations[i] belongs to animationNames[i]; a repeating one plays at the start of every cycle, any
// other once when the performance begins, both on audioSourceDecor (the clip put on it first). A torch's endless
// sound is the clip the source already holds, started by the level controller through PlayInfiniteSound. Every
// prop pauses its source when the level is won ("PAUSE_DECOR_SOUND_NOTIFY").
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"
#include "game/clips/movie_clip_base.h"

namespace game {

// Which way a prop moves before each performance.
enum class PositionInterval { NONE = 0, X = 1, Y = 2 };

class DecorAnimationController : public MovieClipBase {
 public:
  // The sequence a looping prop plays unless it loops animationNames[0].
  static constexpr std::string_view kInfiniteSequence = "onlyOneAnimation";

  float maxDelay = 15;
  int maxTimesPerAnimation = 4;  // cycles are drawn from 1 to this minus 1
  int concreteTimes = 0;         // above 0: every performance has exactly this many cycles
  std::vector<std::string> animationNames;
  std::vector<engine::AssetPath> soundsOfAnimations;  // may be empty; entries may be unset
  std::vector<bool> soundsRepeating;                  // missing entries do not repeat
  bool infinite = false;
  bool useForInfiniteFirstSpecifiedAnimation = false;
  float maxPredelForRandomInfiniteAnimation = 0;
  bool needToSetToFirstFrameWnehStart = false;
  PositionInterval useInterval = PositionInterval::NONE;
  float intervalMin = 0;
  float intervalMax = 0;
  engine::Ref<engine::AudioSource> audioSourceDecor;

  // Run time.
  int currentNumAnimation = 0;
  engine::Vec3 _initPosition;

  void InitDecorAnimation();
  // Enables the prop's sound source and plays what it holds.
  void PlayInfiniteSound();
  void PauseSounds(engine::SceneObject* sender);
  // One performance, the delayed call "_PlayRag".
  void PlayRag();

  void Start() override;
  void OnDestroy() override;

 protected:
  static constexpr std::string_view kPlayRagCall = "_PlayRag";
  // Calls PlayRag after a random [from, to] seconds.
  void PlayRagAfter(float from, float to);

 private:
  void StartInfiniteAnimation();
  void StartCycle();
  void NextDelay();
  // The current sequence's sound when it is set and repeats as asked, else nullptr.
  const engine::AssetPath* SoundOfCurrent(bool repeating) const;
  void PlayOnDecorSource(const engine::AssetPath& sound);

  bool listening_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PositionInterval> {
  static constexpr std::array<std::pair<std::string_view, game::PositionInterval>, 3> values{
      {{"NONE", game::PositionInterval::NONE}, {"X", game::PositionInterval::X}, {"Y", game::PositionInterval::Y}}};
};
