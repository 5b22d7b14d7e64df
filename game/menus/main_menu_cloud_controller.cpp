#include "game/menus/main_menu_cloud_controller.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"

namespace game {

namespace {
// The drawn speed is halved on the way to the tween: the clouds crawl, their drawn range reads as a ratio.
constexpr float kSpeedFactor = 0.5f;
}  // namespace

void MainMenuCloudController::Start() {
  Drift();
}

void MainMenuCloudController::Drift() {
  _speed = engine::Engine::Current().random().Range(_minSpeed, _maxSpeed);
  const engine::Vec3 at = transform().position();
  engine::Tween::MoveTo(&object(), {maxX, at.y, at.z}, 0)
      .Name(kMoveTweenName)
      .World()
      .Ease("linear")
      .Speed(_speed * kSpeedFactor)
      .OnComplete([this] { EndPath(); });
}

void MainMenuCloudController::EndPath() {
  const engine::Vec3 at = transform().position();
  transform().SetPosition({minX, at.y, at.z});
  Drift();
}

}  // namespace game
