#pragma once
// A flying thing: a creature (a bat, in the bog) that crosses the level's sky now and then, crying out once on its
// way, and fades away when day returns after a win.
//
// At its start it moves 3 units further out from the middle and takes the mirror image of that point as the far end
// of its path, so a thing placed at x -2 flies between -5 and 5. It waits a random [delay / 3, delay] seconds, flies
// to the other end at `speed` units a second, each flight at its own random height offset within [minYInterval,
// maxYInterval], then waits a random [delay / 2, delay] before flying back. Its art faces +x: the start mirrors it
// once and each flight once more, so it faces the way it flies when it starts left of the middle (a level that places
// one on the right mirrors the instance). The cry sounds at a random point of each flight, at most once, and not at
// all in a flight whose drawn point is its very end.
//
// No flight starts outside a level (no level controller) or once the level is won. At daybreak ("GOAWAY_FLY_NOTIFY")
// every part of its rig loses 0.1 of alpha a frame, with the clip's own alpha keys off, and the thing is destroyed
// once its first part is clear. Each thing draws 100 sorting orders above the one made before it in the level.
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "game/clips/movie_clip_base.h"

namespace engine {
class SceneObject;
}

namespace game {

class FlyingThingController : public MovieClipBase {
 public:
  static int order;  // running base of the things' clip orders; 10000 when a level starts, +100 per thing
  // How far out from its placed x a thing moves at its start.
  static constexpr float kShiftOut = 3;
  static constexpr float kFadeStep = 0.1f;

  float delay = 80;                           // longest wait between flights, seconds
  float speed = 1;                            // units per second
  engine::Ref<engine::SceneObject> endPoint;  // the level's marker of the far end; the start replaces and removes it
  float minYInterval = 0;
  float maxYInterval = 0;
  bool flyBehindbackground = false;                // drawn on the sorting layer "Moon", behind the background
  engine::Ref<engine::AudioSource> flyingThingAS;  // the cry
  engine::Vec3 _initPoint;
  engine::Vec3 _endPoint;
  engine::Vec3 _toWhereFly;
  engine::Vec3 _initPointTemp;
  engine::Vec3 _endPointTemp;
  bool _inTheFirstPoint = true;
  bool _isFlying = false;
  bool _wasScreamed = false;
  float _whenToScream = 0;  // the distance left to the target at which the cry sounds
  float _totalWay = 0;
  engine::Ref<engine::SpriteRenderer> _firstAnimationChild;

  // The delayed call "_Fly" and the flight tween's end.
  void Fly();
  void EndFly();
  // Daybreak.
  void DisappearFlying(engine::SceneObject* sender);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine FadeAway();
  void FlipFacing();
  bool listening_ = false;
};

}  // namespace game
