#pragma once
// A press: a ram on a rod that drops, strikes and rises again, by itself on a cycle (cycled) or once per press of a
// level button (ButtonPressedMessage). The ram's trigger area (PressKillTrigger) crushes what is under it; the
// strike shakes the scene, sounds and raises dust. With the defaults a cycled press drops every 2.5 s: down in
// 0.5 s, strike at 0.4 s, up from 1 s to 2 s, next drop at 2.5 s.
//
// The steps are the delayed calls "_Drop", "_CompleteDown" and "_Back" and the tweens "pressDownTween",
// "scaleDownTween", "pressUpTween" and "scaleUpTween". A button drop on a cycled press makes that one drop and then
// the press stays up. Once the level is won no new drop starts; a rise already scheduled still happens. Nothing
// moves outside a level (no level controller).
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"

namespace engine {
class SceneObject;
}

namespace game {

class PressDustController;

class PressController : public engine::Component {
 public:
  // The rod's scale unit is this many local units long: it stretches by distance / kMountUnit in y.
  static constexpr float kMountUnit = 50;

  bool cycled = true;
  engine::Ref<engine::SceneObject> mountObject;  // the rod
  engine::Ref<engine::SceneObject> pressObject;  // the ram
  float distance = 100;
  float timeDown = 0.5f;
  float pauseWhenDown = 1;
  float timeUp = 1;
  float delayBeforeFirstDrop = 0;  // 0: delayBeforeDrop
  float delayBeforeSoundPunch = 0.4f;
  float delayBeforeDrop = 1.5f;
  bool shakeBackground = true;
  bool shakeSky = true;
  engine::Ref<engine::AudioSource> pressMovingAudioSource;
  engine::Ref<engine::AudioSource> pressPunchAudioSource;
  engine::AssetPath pressDownSound;
  engine::AssetPath pressUpSound;
  engine::AssetPath pressPunchSound;
  std::vector<engine::Ref<PressDustController>> dustArray;
  engine::Vec3 _initPositionOfPress;
  engine::Vec3 _initScaleOfMount;
  engine::Vec3 _endPositionOfPress;
  engine::Vec3 _endScaleOfMount;
  bool _buttonMessage = false;
  bool _canWork = true;

  void ButtonPressedMessage();

  // Reached by name as delayed calls and tween callbacks.
  void Drop();
  void Back();
  void CompleteDown();
  void CompleteBack() { _buttonMessage = false; }
  void CanWorkHandler(engine::SceneObject* sender);

  void Start() override;
  void OnDestroy() override;

 private:
  void ScheduleDrop(float delay);

  bool listening_ = false;
};

}  // namespace game
