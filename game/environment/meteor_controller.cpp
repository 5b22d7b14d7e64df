/*
 * Launches a meteor on a tween that carries it to its end point and destroys it there, while
 * Update shows or hides its rig by what the camera sees. InitMeteorit sets up the clip, the camera
 * and the flight, so it comes before the rest.
 */
#include "game/environment/meteor_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/shell/init_game.h"

namespace game {

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

bool StrictlyInside(engine::Vec2 viewport) {
  return viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1;
}
}  // namespace

void MeteorController::InitMeteorit(float speedFlying, float frameDelay, engine::Vec3 startPosition,
                                    engine::Vec3 endPosition) {
  InitMovieClipBase();
  mainCamera = InitGame::cameraGame.get();
  transform().SetPosition(startPosition);
  const engine::Vec3 flight = endPosition - startPosition;
  // A flight of (-3, -3) turns the meteor to -135 degrees. One of no length has no direction, so
  // the rotation stays as it was.
  if (flight.x != 0 || flight.y != 0) transform().SetRotation(std::atan2(flight.y, flight.x) * kRadToDeg);
  if (AnimationMovieClipController* player = GetAnimationOfMovieClip())
    player->PlayAnimation(kFlightSequence, {}, false, true, 0, frameDelay, 0, {});
  engine::Tween::MoveTo(&object(), endPosition, 0)
      .Speed(speedFlying)
      .Ease("linear")
      .Name(kFlightTween)
      .OnComplete([this] { EndFlying(); });
  // Comes last because it needs the camera and the start position; a meteor launched off screen is
  // hidden at once.
  Update();
}

bool MeteorController::IsInView() const {
  const engine::Camera* camera = mainCamera.get();
  if (!camera) return true;
  const engine::SceneObject* core = corePosition.get();
  const engine::SceneObject* tail = tailPosition.get();
  // A meteor that lost both points is judged by its own place rather than never shown.
  if (!core && !tail) core = &object();
  // Either point may be missing, and the other then decides alone.
  for (const engine::SceneObject* point : {core, tail}) {
    if (point && StrictlyInside(camera->WorldToViewport(point->transform().position().xy()))) return true;
  }
  return false;
}

void MeteorController::Update() {
  engine::Transform* rig = GetMainChild();
  if (!rig) return;
  const bool show = IsInView();
  // The rig is switched, not the meteor, so the object that makes this test stays active and can
  // show the rig again.
  if (rig->object().activeSelf() != show) rig->object().SetActive(show);
}

void MeteorController::EndFlying() {
  engine::Engine::Current().Destroy(&object());
}

}  // namespace game
