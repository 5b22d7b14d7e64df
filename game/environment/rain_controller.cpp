/*
 * Plays rain as a loop of precomputed frames. InitRain collects the drops and their renderers,
 * fills rainData and starts the repeating call; UpdateRain then shows the frame at pointData and
 * moves the index on. DisappearRain starts a routine that lowers the renderers' alpha and finally
 * destroys the rain object; the steps are not cancelled, so the drops keep jumping while they
 * fade.
 */
#include "game/environment/rain_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {
constexpr float kNarrowestWide = 1.78f;  // a 16:9 screen (1.777...) is still narrow
constexpr float kWidest = 2.0f;
constexpr float kNarrowRange = 8;
constexpr float kWideRange = 10;
constexpr float kWidestRange = 11;
}  // namespace

// 1920 by 1080 (1.777) gives 8, 2000 by 1080 (1.85) gives 10 and 2340 by 1080 (2.17) gives 11.
float RainController::HorizontalRange(float aspect) {
  if (aspect > kWidest) return kWidestRange;
  if (aspect > kNarrowestWide && aspect < kWidest) return kWideRange;
  return kNarrowRange;
}

void RainController::InitRain() {
  LevelController* level = LevelController::levelController.get();
  if (!level) return;
  level->SetRainObject(&object());

  // Emptied first, so that calling InitRain again does not list each drop twice.
  parts.clear();
  dropRenderers_.clear();
  engine::SceneObject* holder = object().child(0);
  if (!holder) {
    engine::log::Error("rain \"{}\": no child holding the drops, so it does not rain", object().name());
    return;
  }
  for (engine::SceneObject* drop : holder->children()) {
    parts.emplace_back(drop);
    // A drop without a renderer still gets an entry, a null one, which the fade skips.
    dropRenderers_.emplace_back(drop->GetComponentInChildren<engine::SpriteRenderer>(true));
  }
  _firstAnimationChild = dropRenderers_.empty() ? nullptr : dropRenderers_.front().get();
  // Has to come before rainData is sized, since maxFrames sets the number of frames.
  if (GameManager::inited && GameManager::Instance().isLowDevice) maxFrames = kLowDeviceFrames;

  engine::Engine& engine = engine::Engine::Current();
  const auto& app = engine.app();
  // A screen height of 0 gives ratio 0 and so the narrow range, not a division by zero.
  const float aspect = app.screenHeight() > 0 ? static_cast<float>(app.screenWidth()) / app.screenHeight() : 0;
  const float range = HorizontalRange(aspect);
  engine::Random& random = engine.random();
  // A negative maxFrames would turn into a huge size_t, so it is raised to 0; UpdateRain then
  // returns at once on the empty table.
  rainData.assign(static_cast<size_t>(std::max(maxFrames, 0)), {});
  for (auto& frame : rainData) {
    frame.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      const float x = random.Range(-range, range);
      const float y = random.Range(-kHalfHeight, kHalfHeight);
      frame.push_back({x, y});
    }
  }
  pointData = 0;
  // Keeps a second InitRain from leaving two step timers running, which would double the pace.
  CancelCalls("UpdateRain");
  CallRepeating("UpdateRain", kStepSeconds, kStepSeconds, [this] { UpdateRain(); });
}

void RainController::UpdateRain() {
  if (rainData.empty()) return;
  const std::vector<engine::Vec2>& frame = rainData[static_cast<size_t>(pointData)];
  for (size_t i = 0; i < parts.size() && i < frame.size(); ++i) {
    // A drop destroyed since InitRain is skipped; the others keep their index in the frame.
    if (engine::SceneObject* drop = parts[i].get()) drop->transform().SetPosition({frame[i].x, frame[i].y, 0});
  }
  // Wraps from the last frame to 0: 100 frames repeat every 4.4 seconds, 30 frames every 1.32.
  pointData = (pointData + 1) % static_cast<int>(rainData.size());
}

void RainController::DisappearRain() {
  StartRoutine(FadeAway(), "DisappearRain");
}

// From alpha 1 the fade takes about 20 rendered frames, a third of a second at 60 per second, so
// its length follows the frame rate.
engine::Routine RainController::FadeAway() {
  while (true) {
    for (auto& drop : dropRenderers_) {
      if (engine::SpriteRenderer* r = drop.get()) r->SetAlpha(r->alpha() - kFadePerFrame);
    }
    engine::SpriteRenderer* first = _firstAnimationChild.get();
    // A missing first renderer also ends the routine, so rain without drops is removed on the
    // first pass instead of looping forever.
    if (!first || first->alpha() <= 0) {
      engine::Engine::Current().Destroy(&object());
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game
