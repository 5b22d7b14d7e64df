#pragma once
// One meteor: a clip (its head and its burning tail, looping) that flies in a straight line at a constant speed
// from where InitMeteorit puts it to its end point, and is destroyed there. Its art points along +x; it is turned to
// face its flight, so any slant of the spawner fits it.
//
// It is drawn, and its clip advances, only while its core point or its tail point lies strictly inside the game
// camera's view: a meteor off screen costs no clip steps. Without a camera it is always shown.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "game/clips/movie_clip_base.h"

namespace game {

class MeteorController : public MovieClipBase {
 public:
  static constexpr const char* kFlightSequence = "onlyOneAnimation";
  static constexpr const char* kFlightTween = "meteoritFlyingTween";

  engine::Ref<engine::SceneObject> corePosition;  // the head, a child point
  engine::Ref<engine::SceneObject> tailPosition;  // the tail's end, a child point
  engine::Ref<engine::Camera> mainCamera;

  // Launches the meteor from startPosition to endPosition at speedFlying units a second, its clip at frameDelay.
  void InitMeteorit(float speedFlying, float frameDelay, engine::Vec3 startPosition, engine::Vec3 endPosition);
  // Whether either end of the meteor is on screen now.
  bool IsInView() const;

  void Update() override;

 private:
  void EndFlying();
};

}  // namespace game
