/*
 * Keeps a list of the actors standing in the flames and takes lives from them on a repeating call.
 * InitFire claims the clip and its drawing order and must come before StartFire, which looks up
 * the foot and the static layer mask, starts the ticking and makes the first sweep.
 * AjustFireWithCoords reads that foot and mask, so it belongs after StartFire. Trigger events then
 * keep the list current between ticks.
 */
#include "game/actors/fire_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/project.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/level/level_controller.h"

namespace game {

int FireController::order = 0;

namespace {
engine::Random& Rng() {
  return engine::Engine::Current().random();
}
}  // namespace

void FireController::Start() {
  if (_inited) return;  // a barrel's fire: the barrel starts it when it blows
  InitFire();
  StartFire();
}

void FireController::InitFire() {
  // Without a level _inited stays false, and StartFire returns early as well, so nothing is
  // claimed or scheduled.
  if (!LevelController::levelController) return;
  // The step is added before use: from 0, the first fire gets 200 and the second 400.
  order += kOrderStep;
  _inited = true;
  InitMovieClipBase(order, true);
}

void FireController::StartFire() {
  LevelController* level = LevelController::levelController.get();
  if (!level) return;
  engine::Engine& engine = engine::Engine::Current();
  _staticMask = engine.project().LayerMask({"Static"});
  _bottomPoint = object().FindChild(kBottomPointChild);
  if (!_bottomPoint)
    engine::log::Error("fire \"{}\": no child \"{}\"; it settles by its centre", object().name(), kBottomPointChild);
  level->SetLevelHasFire();

  const float period = freqOfCheckingWhoIsInFire;
  // With a period of 1 and a drawn delay of 0.4, the ticks fall at 0.4, 1.4 and 2.4 seconds.
  CallRepeating("_CheckFire", Rng().Range(0.0f, period), period, [this] { CheckFire(); });

  if (AnimationMovieClipController* player = GetAnimationOfMovieClip()) {
    player->PlayAnimation(kFlameSequence, {}, false, true, 0, delayBetweenFrames, 0, {});
    player->ChangeDelayBetweenFrames(Rng().Range(0.029f, 0.031f));
  }

  if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find()) {
    // Each collider in reach lists its actor, a second collider of the same actor too. The start runs before the
    // step that reports these actors entering, and an entering actor is listed only once.
    for (engine::Collider* collider : physics->OverlapCircleAll(transform().position().xy(), firstTriggerRadius)) {
      BaseActor* actor = collider->object().GetComponent<BaseActor>();
      if (actor && actor->canCountLives) collidersInFire.emplace_back(actor);
    }
  }
}

void FireController::OnTriggerEnter(engine::Collider& other) {
  BaseActor* actor = other.object().GetComponent<BaseActor>();
  // canCountLives is not asked here: the tick reads it at the moment of burning, so an actor that
  // starts counting lives while inside burns from then on.
  if (actor && !Holds(*actor)) collidersInFire.emplace_back(actor);
}

bool FireController::Holds(const BaseActor& actor) const {
  return std::any_of(collidersInFire.begin(), collidersInFire.end(),
                     [&actor](const engine::Ref<BaseActor>& entry) { return entry.get() == &actor; });
}

void FireController::OnTriggerExit(engine::Collider& other) {
  BaseActor* actor = other.object().GetComponent<BaseActor>();
  if (!actor) return;
  const auto entry = std::find_if(collidersInFire.begin(), collidersInFire.end(),
                                  [actor](const engine::Ref<BaseActor>& e) { return e.get() == actor; });
  // The slot is emptied, not erased; the erase at the start of the next CheckFire closes the gap.
  if (entry != collidersInFire.end()) *entry = nullptr;
}

void FireController::CheckFire() {
  std::erase_if(collidersInFire, [](const engine::Ref<BaseActor>& entry) { return !entry; });
  // A copy: a burnt actor may die, break or post a win, and whatever that sets off must not reach this list.
  const std::vector<engine::Ref<BaseActor>> burning = collidersInFire;
  for (const auto& entry : burning) {
    entry.With([this](BaseActor& actor) {
      if (actor.canCountLives) actor.DecreaseLive(powerOfFire);
    });
  }
}

// Height is settled first because the side rays start from the settled position. The right wall is
// handled before the left, so in a gap narrower than twice the reach the left wall has the last
// word.
void FireController::AjustFireWithCoords(engine::Vec3 pos) {
  engine::Transform& t = transform();
  t.SetPosition(pos);
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (!physics) return;
  if (auto hit =
          physics->CircleCast(pos.xy(), kGroundProbeRadius, {0, -1}, engine::PhysicsWorld::kUnlimited, _staticMask)) {
    const float foot = _bottomPoint ? _bottomPoint->transform().localPosition().y : 0.0f;
    engine::Vec3 p = t.position();
    // A foot at local y -0.5 under scale 2 lies 1 below the centre, so over ground at y 3 the
    // centre goes to 4.
    p.y = hit->point.y - foot * t.localScale().x;
    t.SetPosition(p);
  }
  const engine::Collider* own = _collider.get();
  if (!own) return;
  // Extents of 1.4 give a width of 2.8 and a reach of 1: a wall hit at x 5 on the right puts the
  // centre at x 4.
  const float reach = own->bounds().extents.x * 2 / kWallClearanceDivisor;
  if (auto hit = physics->Raycast(t.position().xy(), {1, 0}, reach, _staticMask)) {
    engine::Vec3 p = t.position();
    p.x = hit->point.x - reach;
    t.SetPosition(p);
  }
  if (auto hit = physics->Raycast(t.position().xy(), {-1, 0}, reach, _staticMask)) {
    engine::Vec3 p = t.position();
    p.x = hit->point.x + reach;
    t.SetPosition(p);
  }
}

}  // namespace game
