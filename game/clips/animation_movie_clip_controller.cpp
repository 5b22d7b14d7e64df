#include "game/clips/animation_movie_clip_controller.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/clips/animations_storage.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
// Rigs number their parts from 0 up, a few dozen at most; a wider spread is searched rather than tabled.
constexpr int kMaxPartTable = 1024;

// A part object's name as a 16-bit part number: optional sign, decimal digits, white space around tolerated.
bool ParsePartNumber(std::string_view text, int16_t& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return false;
  out = static_cast<int16_t>(value);
  return true;
}

engine::Color BloodColor() {
  // The game manager is made at boot, long before any rig binds. Asking for it here when it is not there yet would
  // make it, and that brings in the boot scene from inside a rig's binding; its colour would be this default.
  return GameManager::inited ? GameManager::Instance().bloodColor : Constants::BLOOD_COLOR.ToColor();
}

}  // namespace

void AnimationMovieClipController::Start() {
  Init(0, false);
}

void AnimationMovieClipController::Init(int pOrder, bool force) {
  if (inited && !force) return;
  inited = true;
  if (spriteOrderForAnimation == 0) spriteOrderForAnimation = pOrder;

  const std::string& clipName = object().name();
  AnimationsStorage::InitAnimations(clipName);  // a clip that cannot load is logged there, once
  const MovieClipData* clip = AnimationsStorage::FindMovieClip(clipName);
  sequenceArray = clip ? &clip->_sequences : nullptr;

  animationChildDataArray.clear();
  animationChildDataArray.reserve(object().childCount());
  const std::string_view bloodPostfix = Constants::NAME_BLOOD_POSTFIX;
  for (engine::SceneObject* child : object().children()) {
    ChildData data;
    if (!ParsePartNumber(child->name(), data.name)) {
      engine::log::Error("clip \"{}\": part object \"{}\" is not named by a part number; left out of the rig",
                         clipName, child->name());
      continue;
    }
    engine::SpriteRenderer* renderer = child->GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
      engine::log::Error("clip \"{}\": part object \"{}\" has no sprite renderer; left out of the rig", clipName,
                         child->name());
      continue;
    }
    data.spriteRenderer = renderer;
    // A renderer whose sprite comes later (from the content tools) is still bound, and tinted white.
    const engine::SpriteRef& sprite = renderer->sprite();
    data.partColor = sprite && sprite->name.ends_with(bloodPostfix) ? BloodColor() : kWhite;
    animationChildDataArray.push_back(data);
  }

  recordOfPart_.clear();
  if (!animationChildDataArray.empty()) {
    int low = animationChildDataArray.front().name, high = low;
    for (const ChildData& child : animationChildDataArray) {
      low = std::min<int>(low, child.name);
      high = std::max<int>(high, child.name);
    }
    if (high - low < kMaxPartTable) {
      partBase_ = low;
      recordOfPart_.assign(static_cast<size_t>(high - low + 1), -1);
    }
  }
}

const SequenceData* AnimationMovieClipController::FindSequence(std::string_view name, std::string_view caller) const {
  if (sequenceArray) {
    auto it = sequenceArray->find(name);
    if (it != sequenceArray->end()) return &it->second;
  }
  engine::log::Error("clip \"{}\": {} asks for sequence \"{}\", which the clip {}", object().name(), caller, name,
                     sequenceArray ? "does not have" : "cannot give (not bound, or its data failed to load)");
  return nullptr;
}

void AnimationMovieClipController::PlayAnimation(std::string_view pName, Callback actionAfter,
                                                 bool isNeedFirstFrameBack, bool infinite, int times,
                                                 float delayBetweenFrames, int frameForAction, Callback actionFrame,
                                                 int frameForSecondAction, Callback secondActionFrame,
                                                 Callback actionStartCycle) {
  // Looked up before anything changes: a play of a sequence the clip lacks would otherwise leave the player
  // "playing" with no schedule and the previous play's frames.
  const SequenceData* sequence = FindSequence(pName, "a play");
  if (!sequence) return;

  ++playSerial_;
  actionToPlayAfterEnd = std::move(actionAfter);
  shouldBackToFirstFrame = isNeedFirstFrameBack;
  animationIsInfinite = infinite;
  timesToPlay = times;
  frameNumberAction = frameForAction;
  actionToPlayAfterFrame = std::move(actionFrame);
  frameNumberAnotherAction = frameForSecondAction;
  actionToPlayAfterAnotherFrame = std::move(secondActionFrame);
  actionForEndCycle = std::move(actionStartCycle);
  if (actionForEndCycle) RunCallback(actionForEndCycle);

  isPlaying = true;
  isActionFrameExecuted = false;
  isAnotherActionFrameExecuted = false;
  frameCounter = 0;
  animationFrameArray = &sequence->_frames;
  animationLenght = static_cast<int>(sequence->_frames.size());
  ScheduleSteps(delayBetweenFrames);
}

void AnimationMovieClipController::ScheduleSteps(float delay) {
  CallRepeating(std::string(kStepCallName), 0, delay, [this] { PlayCurrentFrame(); });
}

void AnimationMovieClipController::PlayCurrentFrame() {
  if (!object().activeInHierarchy()) return;
  if (!animationFrameArray || frameCounter < 0 || frameCounter >= static_cast<int>(animationFrameArray->size())) {
    // A play switched by SetConcreteFrame to a sequence shorter than its own length, or stepping restarted after
    // its end, points past the frames. The step then waits where it is, as one that cannot show its frame must.
    if (!reportedStuck_) {
      reportedStuck_ = true;
      engine::log::Warn("clip \"{}\": frame {} is past the frames being shown; the play waits", object().name(),
                        frameCounter);
    }
    return;
  }
  SetCurrentFrame((*animationFrameArray)[static_cast<size_t>(frameCounter)]);
  ++frameCounter;
  // A callback below may start another play on this player; the rest of this step then belongs to the old one,
  // and the new play's frame actions wait for its own steps.
  const uint32_t play = playSerial_;
  if (frameCounter == animationLenght) {
    EndPlayAnimation();
    if (playSerial_ != play) return;
  }
  if (!isActionFrameExecuted && actionToPlayAfterFrame && frameCounter >= frameNumberAction) {
    isActionFrameExecuted = true;
    RunCallback(actionToPlayAfterFrame);
    if (playSerial_ != play) return;
  }
  if (!isAnotherActionFrameExecuted && actionToPlayAfterAnotherFrame && frameCounter >= frameNumberAnotherAction) {
    isAnotherActionFrameExecuted = true;
    RunCallback(actionToPlayAfterAnotherFrame);
  }
}

void AnimationMovieClipController::EndPlayAnimation() {
  const int times = timesToPlay;
  --timesToPlay;
  if (times != 1 || animationIsInfinite) {
    if (actionForEndCycle) RunCallback(actionForEndCycle);
    frameCounter = 0;
    return;
  }
  CancelCalls(kStepCallName);
  isPlaying = false;
  actionToPlayAfterFrame = nullptr;
  if (shouldBackToFirstFrame) {
    shouldBackToFirstFrame = false;
    ShowFirstFrame();
  }
  if (actionToPlayAfterEnd) RunCallback(actionToPlayAfterEnd);
}

void AnimationMovieClipController::StopAnimation() {
  CancelCalls(kStepCallName);
  isPlaying = false;
  if (shouldBackToFirstFrame) ShowFirstFrame();
}

void AnimationMovieClipController::ShowFirstFrame() {
  // Only shown: the play's own frames and counter stay, so a restarted schedule goes on where the play was.
  const SequenceData* first = FindSequence(kFirstSequence, "the return to the first frame");
  if (first && !first->_frames.empty()) SetCurrentFrame(first->_frames.front());
}

void AnimationMovieClipController::SetConcreteFrame(std::string_view nameAnimation, int frameNum) {
  const SequenceData* sequence = FindSequence(nameAnimation, "showing one frame");
  if (!sequence) return;
  if (frameNum < 0 || frameNum >= static_cast<int>(sequence->_frames.size())) {
    engine::log::Error("clip \"{}\": sequence \"{}\" has {} frames, no frame {}", object().name(), nameAnimation,
                       sequence->_frames.size(), frameNum);
    return;
  }
  animationFrameArray = &sequence->_frames;
  frameCounter = frameNum;
  SetCurrentFrame(sequence->_frames[static_cast<size_t>(frameNum)]);
}

void AnimationMovieClipController::ChangeDelayBetweenFrames(float pNewDelay) {
  CancelCalls(kStepCallName);
  ScheduleSteps(pNewDelay);
}

int AnimationMovieClipController::GetFrameCountOfAnimation(std::string_view nameAnimation) const {
  const SequenceData* sequence = FindSequence(nameAnimation, "a frame count");
  return sequence ? static_cast<int>(sequence->_frames.size()) : 0;
}

void AnimationMovieClipController::SetCurrentFrame(const FrameData& frame) {
  // Plain pointers and counts, held in locals: the stores into transforms and renderers below could alias any
  // vector's insides as far as the compiler knows, and it would reload them for every part.
  const PartData* const records = frame._parts.data();
  const size_t recordCount = frame._parts.size();
  int32_t* const table = recordOfPart_.empty() ? nullptr : recordOfPart_.data();
  const int tableSize = static_cast<int>(recordOfPart_.size());
  const int base = partBase_;
  if (table) {
    for (size_t i = 0; i < recordCount; ++i) {
      const int slot = records[i]._name - base;
      if (slot >= 0 && slot < tableSize && table[slot] < 0) table[slot] = static_cast<int32_t>(i);
    }
  }
  for (ChildData& child : animationChildDataArray) {
    engine::SpriteRenderer* renderer = child.spriteRenderer.get();
    if (!renderer) continue;  // a part object destroyed since the rig was bound
    const PartData* part = nullptr;
    if (table) {
      const int32_t record = table[child.name - base];
      if (record >= 0) part = records + record;
    } else {
      for (size_t i = 0; i < recordCount; ++i) {
        if (records[i]._name == child.name) {
          part = records + i;
          break;
        }
      }
    }
    // Hidden unless the frame names it. Shown or hidden is set once per step: toggling it off and on again would
    // cost two enable passes for every part that stays visible.
    if (!part) {
      renderer->SetEnabled(false);
      continue;
    }
    if (!part->_s) {
      engine::Transform& t = renderer->object().transform();  // inline, unlike Component::transform()
      t.SetLocalPosition({part->_x, part->_y, 0});
      t.SetLocalScale({part->_scaleX, part->_scaleY, 0});
      // The data turns clockwise for a positive value; the engine turns counter-clockwise.
      t.SetLocalRotation(-static_cast<float>(part->_rotation));
      if (useAlphaChanging) {
        child.partColor.a = part->_alpha;
        renderer->SetColor(child.partColor);
      }
    }
    renderer->SetSortingOrder(spriteOrderForAnimation + part->_order);
    renderer->SetEnabled(true);
  }
  if (table) {
    for (size_t i = 0; i < recordCount; ++i) {
      const int slot = records[i]._name - base;
      if (slot >= 0 && slot < tableSize) table[slot] = -1;
    }
  }
}

void AnimationMovieClipController::RunCallback(Callback& slot) {
  // Moving a std::function steals its target without allocating; the slot may be reassigned during the call.
  Callback call = std::move(slot);
  slot = nullptr;
  const uint32_t play = playSerial_;
  call();
  if (playSerial_ == play && !slot) slot = std::move(call);
}

}  // namespace game
