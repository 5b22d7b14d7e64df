#pragma once
// The clip player. It sits on a clip's rig object (the main child of a clip object, named after the clip) whose
// children are the part objects, each named by its part number and carrying one sprite renderer. A play steps
// through one sequence of the clip's data on a repeating delayed call, and each step poses every part object for
// the frame: position, scale, turn, alpha, sorting order, shown or hidden.
//
// Timing, as every caller relies on it:
//   - a step shows frame `frameCounter`, then counts it; when the count reaches the sequence's length the cycle
//     ends: a looping play (infinite, or cycles left) runs actionForEndCycle and starts over at frame 0, the last
//     cycle stops stepping and runs actionToPlayAfterEnd, in the step that showed the last frame;
//   - after that, in the same step, a frame action numbered k fires once frameCounter >= k, so it follows the
//     showing of frame k - 1 (number 0: the first step); each fires at most once per PlayAnimation; the first is
//     dropped when the play ends, the second may still fire right after the end callback;
//   - each PlayAnimation adds a schedule and never cancels one already running, so a second play without a stop
//     steps the same counter twice as fast; StopAnimation, the last cycle's end and ChangeDelayBetweenFrames cancel
//     them all;
//   - while the rig's object is inactive, steps are skipped and the counter waits.
//
// A step must never allocate, search by name or look a component up: the rig is bound once by Init into
// animationChildDataArray and every step matches those parts to the frame's records by 16-bit part number. Each part
// object takes the first record of its number; a frame that names a part twice shows the first.
// Clip data belongs to the clip store and is only pointed at; never edit it through a player.
//
// Callbacks may start another play on this player (end callbacks chain clips that way), stop it, or destroy its
// object: the callback being run is moved out of its slot for the call, so a new play replacing the slot never
// destroys the function that is running.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "game/clips/clip_data.h"

namespace game {

// One part object of a rig, as the player binds it. The part object's transform is the renderer's transform.
struct ChildData {
  int16_t name = 0;  // the part number read from the part object's name
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // White, or the blood colour for a sprite whose name ends in "_bloodPart"; its alpha is each frame's while
  // alpha changing is on.
  engine::Color partColor;
};

class AnimationMovieClipController : public engine::Component {
 public:
  using Callback = std::function<void()>;
  using Sequences = decltype(MovieClipData::_sequences);

  // The name of the step's delayed call; cancelling it stops every schedule of this player.
  static constexpr std::string_view kStepCallName = "_PlayCurrentFrame";
  // The rest pose, shown when a play returns to its first frame.
  static constexpr std::string_view kFirstSequence = "first";

  bool isPlaying = false;
  int spriteOrderForAnimation = 0;                              // base sorting order; 0 takes the order given to Init
  const std::vector<FrameData>* animationFrameArray = nullptr;  // frames being shown, owned by the clip store
  std::vector<ChildData> animationChildDataArray;               // in child order
  const Sequences* sequenceArray = nullptr;                     // the clip's, or none when it failed to load
  Callback actionToPlayAfterEnd;
  Callback actionToPlayAfterFrame;
  Callback actionToPlayAfterAnotherFrame;
  Callback actionForEndCycle;
  int frameCounter = 0;  // the next frame to show
  int animationLenght = 0;
  int timesToPlay = 0;  // cycles left; 0 or below never ends by itself
  int frameNumberAction = 0;
  int frameNumberAnotherAction = 0;
  bool isActionFrameExecuted = false;
  bool isAnotherActionFrameExecuted = false;
  bool animationIsInfinite = false;
  bool shouldBackToFirstFrame = false;
  bool inited = false;
  bool useAlphaChanging = true;

  // Binds the rig: loads the clip named after this object, takes its sequences and binds every part object. Runs
  // by itself before the first frame with (0, false); clip objects call it earlier. Again only when forced; a
  // non-zero spriteOrderForAnimation is kept even then.
  void Init(int pOrder = 0, bool force = false);

  // Starts playing sequence pName. actionStartCycle runs at once and at every wrap of a looping play. An unknown
  // sequence is logged and changes nothing.
  void PlayAnimation(std::string_view pName, Callback actionAfter, bool isNeedFirstFrameBack, bool infinite,
                     int times, float delayBetweenFrames, int frameForAction, Callback actionFrame,
                     int frameForSecondAction = 0, Callback secondActionFrame = {}, Callback actionStartCycle = {});
  // Stops stepping; shows frame 0 of "first" when the play asked for it (and keeps asking). Runs no callback.
  void StopAnimation();
  // Shows frame frameNum of a sequence at once and continues a running play from there, through that sequence's
  // frames but up to the running play's length.
  void SetConcreteFrame(std::string_view nameAnimation, int frameNum);
  // Cancels every schedule and steps anew every pNewDelay seconds, from now; also after a stop.
  void ChangeDelayBetweenFrames(float pNewDelay);
  // 0 for a sequence the clip does not have (logged).
  int GetFrameCountOfAnimation(std::string_view nameAnimation) const;
  void UseAlphaChangingInAnimation(bool pUseAlpha) { useAlphaChanging = pUseAlpha; }

  // One step of the play; what the schedule calls.
  void PlayCurrentFrame();

  void Start() override;

 private:
  void EndPlayAnimation();
  void SetCurrentFrame(const FrameData& frame);
  void ShowFirstFrame();
  void ScheduleSteps(float delay);
  // The sequence, or nullptr after logging that the clip lacks it (what the caller was doing named).
  const SequenceData* FindSequence(std::string_view name, std::string_view caller) const;
  // Runs the callback in the slot; puts it back afterwards unless the call started a new play.
  void RunCallback(Callback& slot);

  // The frame's first record of each bound part number, filled and cleared again within each showing: one pass
  // over the records and one over the parts, where searching each part's record costs parts times records
  // comparisons and a mispredicted branch per part. Sized by Init to the rig's range of part numbers; left empty
  // (and the records searched) for a rig whose numbers spread too far for a table.
  std::vector<int32_t> recordOfPart_;
  int partBase_ = 0;
  uint32_t playSerial_ = 0;  // counts PlayAnimation calls, so a step knows when a callback replaced its play
  bool reportedStuck_ = false;
};

}  // namespace game
