/*
 * Makes bodies bounce by lending the collider a physics material, and answers a contact with a
 * clip and a delayed sound. Start saves that material, switches the bounce off and schedules
 * CanWork to put it back. The level-completed callback runs the same CantWorkHandler, which also
 * drops a CanWork still waiting. BatutSound then either plays the trampoline's own source or hands
 * the request to its pool.
 */
#include "game/actors/batut_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "game/actors/batut_pool.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/notification_center.h"

namespace game {

namespace {
constexpr float kOffAtStart = 1.0f;
constexpr float kMaxSoundDelay = 0.12f;

NotificationCenter::Callback LevelCompleted(BatutController* batut) {
  return NotificationCenter::Callback::Bind(batut, &BatutController::CantWorkHandler);
}
}  // namespace

void BatutController::Start() {
  InitMovieClipBase(0, false);
  batutCollider = object().GetComponent<engine::BoxCollider2D>();
  // Read before CantWorkHandler clears the collider's material; the other way round CanWork would
  // restore an empty one.
  if (engine::BoxCollider2D* collider = batutCollider.get()) matBatud = collider->sharedMaterial();
  CantWorkHandler(nullptr);
  CallLater("CanWork", kOffAtStart, [this] { CanWork(); });
  NotificationCenter::getI().addCallback(Constants::LEVEL_COMPLETED_NOTIFY, LevelCompleted(this));
  listening_ = true;
}

void BatutController::OnDestroy() {
  if (listening_) NotificationCenter::getI().removeCallback(Constants::LEVEL_COMPLETED_NOTIFY, LevelCompleted(this));
  listening_ = false;
}

void BatutController::CantWorkHandler(engine::SceneObject* /*sender*/) {
  CancelCalls("CanWork");
  _canWork = false;
  if (engine::BoxCollider2D* collider = batutCollider.get()) collider->SetSharedMaterial(std::nullopt);
}

void BatutController::CanWork() {
  _canWork = true;
  if (engine::BoxCollider2D* collider = batutCollider.get()) collider->SetSharedMaterial(matBatud);
}

void BatutController::OnCollisionEnter(const engine::Collision& /*collision*/) {
  if (!_canWork) return;
  // A sound already scheduled does not look at _canWork again, so it is still asked for if the
  // level completes meanwhile.
  CallLater("_BatutSound", engine::Engine::Current().random().Range(0.0f, kMaxSoundDelay), [this] { BatutSound(); });
  if (AnimationMovieClipController* clip = _animation.get()) {
    // A bounce during the last one restarts it; two plays at once would step the clip twice as fast.
    clip->StopAnimation();
    clip->PlayAnimation("onlyOneAnimation", {}, true, false, 1, delayBetweenFrames, 0, {});
  }
}

void BatutController::BatutSound() {
  if (!isPartOfPool) {
    GameManager::PlaySound(batutSound.get());
  } else if (BatutPool* pool = batutPoolController.get()) {
    pool->BatutJump();
  }
}

}  // namespace game
