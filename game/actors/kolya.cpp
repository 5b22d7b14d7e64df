/*
 * Moves a set of stakes between two local heights and passes on what they hit. A button press
 * starts the rising routine, which on reaching the top schedules the sinking one. Both run under
 * one routine name, so starting either first stops the other and the two don't fight over the
 * height. Kills arrive separately from the trigger area and don't depend on the movement.
 */
#include "game/actors/kolya.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/monster_box_controller.h"
#include "game/actors/monstr_controller.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {

constexpr const char* kMoveRoutine = "_kolyaMove";

engine::Color StakesBloodColor() {
  // Asking for the game manager before boot has made it would make it here, bringing in the boot scene.
  return GameManager::inited ? GameManager::Instance().bloodColor : Constants::BLOOD_COLOR.ToColor();
}

}  // namespace

void KolyaController::Awake() {
  SetStakesY(minY);
  srKolya.With([](engine::SpriteRenderer& blood) {
    blood.SetColor(StakesBloodColor());
    blood.SetEnabled(false);
  });
}

float KolyaController::StakesY() const {
  const engine::SceneObject* stakes = kolya.get();
  return stakes ? stakes->transform().localPosition().y : minY;
}

void KolyaController::SetStakesY(float y) const {
  engine::SceneObject* stakes = kolya.get();
  if (!stakes) return;
  engine::Vec3 at = stakes->transform().localPosition();
  at.y = y;
  stakes->transform().SetLocalPosition(at);
}

void KolyaController::ButtonPressedMessage() {
  if (!LevelController::levelController) return;
  StopRoutine(kMoveRoutine);
  StartRoutine(Rise(), kMoveRoutine);
  GameManager::PlaySound(audioSourceKolyaUp.get());
}

engine::Routine KolyaController::Rise() {
  // Stopping one step short keeps the last jump from passing maxY. With the defaults the bound is
  // 0.35 - 0.3 = 0.05, so the loop ends at 0.1 and the line after it sets 0.35.
  while (StakesY() < maxY - kRiseStep) {
    SetStakesY(StakesY() + kRiseStep);
    co_await engine::WaitSeconds{kStepSeconds};
  }
  SetStakesY(maxY);
  // The pause counts from the top of the rise. A press during the rise stops the routine before it
  // gets here, so an interrupted rise schedules no sink.
  CallLater("_DownAfterPause", delayBeforeDown, [this] { DownAfterPause(); });
}

void KolyaController::DownAfterPause() {
  StopRoutine(kMoveRoutine);
  StartRoutine(Sink(), kMoveRoutine);
  GameManager::PlaySound(audioSourceKolyaDown.get());
}

engine::Routine KolyaController::Sink() {
  const float step = fastHidding ? kFastSinkStep : kSinkStep;
  while (StakesY() > minY) {
    SetStakesY(StakesY() - step);
    co_await engine::WaitSeconds{kStepSeconds};
  }
  // The last step usually overshoots. From 0.35 down to -0.5 at 0.022 a step takes 39 steps and
  // ends near -0.508, which this puts back to minY.
  SetStakesY(minY);
}

// The tag on the collider's own object picks the reaction, while the controller may sit on a
// parent. Colliders with other tags are ignored.
void KolyaController::Kill(engine::Collider& collider) {
  engine::SceneObject& other = collider.object();
  if (other.CompareTag("Monster")) {
    if (auto* monster = other.GetComponentInParent<MonstrController>()) {
      if (ignoreMonsterDeadDelay) monster->delayBeforeSharpKill = 0;
      monster->KillWithSharp();
    }
    // Once shown, the blood stays: this class hides it in Awake and nowhere else.
    srKolya.With([](engine::SpriteRenderer& blood) { blood.SetEnabled(true); });
  } else if (other.CompareTag("MonstersBox")) {
    if (auto* box = other.GetComponentInParent<MonsterBoxController>()) box->KillWithSharp();
  } else if (other.CompareTag("CannonBall")) {
    if (auto* bomb = other.GetComponentInParent<CannonBallController>()) bomb->Explode(&object());
  } else if (other.CompareTag("Glass")) {
    if (auto* glass = other.GetComponentInParent<DestroyingDynamicObjectController>())
      glass->InstantBreaking(&object());
  }
}

}  // namespace game
