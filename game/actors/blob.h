#pragma once
// A jelly blob: a solid lump the player taps to burst. Now and then it wobbles or signals. A tap within touchArea of
// it (read every frame from the shared pointer, as tappable bricks read theirs; never while the game is paused), or
// fire that wears its lives out, bursts it: the burst sound plays, its solid collider goes, its body stops taking
// part, and "burst_start" plays. Right after that clip's fourth frame is shown the burst blows: every actor within
// radiusBlow that the blob can see is pushed away from it, harder the farther it is (the push is not normalised),
// monsters like everything else; nothing is damaged. The blob is removed 5 s after the clip ends.
//
// Sight is as for a bomb's blast, except that fire does not stop it: rays pass monsters, debris, sensors and saw
// triggers, so a monster in front of a plank never shields the plank, while a wall does. An explosion does nothing to
// a blob. It bursts once; outside a level (no level controller) it never bursts.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_types.h"
#include "game/actors/jk_anim.h"
#include "game/clips/movie_clip_base.h"

namespace game {

class TutorialHandController;

class BlobController : public MovieClipBase {
 public:
  // "_Push" fires once this frame of "burst_start" is due, right after the fourth frame is shown.
  static constexpr int kPushFrame = 5;
  static constexpr float kSecondsBeforeRemoval = 5;

  float radiusBlow = 100;
  float powerOfPush = 30;
  float touchArea = 0.7f;
  engine::Ref<TutorialHandController> tutorialHand;  // told when the blob bursts
  bool _blobed = false;
  engine::Ref<engine::Collider> _hardCollider;  // the solid collider, disabled at the burst
  engine::Ref<engine::Collider> _trigger;       // set by the level data; nothing uses it
  engine::AssetPath explodeClip;                // the burst sound
  engine::Ref<engine::AudioSource> blobAS;
  std::vector<JKAnim> _idleAnimations{{"stand", 3}, {"signal", 1}};

  // Fire took its last life.
  void NoLives() override { Break(); }
  // A tap at a screen point: what each frame's fresh press is handed to.
  void HandleTap(engine::Vec2 screenPoint);

  // The delayed call "_PlayIdle" and the clip callbacks of "burst_start".
  void PlayIdle();
  void Push();
  void FullDestroyBlob();

  void Start() override;
  void Update() override;

 private:
  void Break();
};

}  // namespace game
