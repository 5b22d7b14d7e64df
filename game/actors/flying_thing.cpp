/*
 * Sends a thing back and forth between two mirrored points by a chain of calls: a delayed call
 * runs Fly, Fly starts a tween, the tween's end runs EndFly, and EndFly schedules the next delayed
 * call. Update only watches the distance left, to time the cry. The daybreak notification starts a
 * fade routine that ends by destroying the object, and OnDestroy then takes the listener back.
 */
#include "game/actors/flying_thing.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/notification_center.h"

namespace game {

int FlyingThingController::order = 0;

namespace {

constexpr int kOrderPerThing = 100;
constexpr const char* kFlightTween = "flyingThingTween";
constexpr const char* kFlightSequence = "onlyOneAnimation";

// Adding and removing the listener both build their callback here, so that the two name the same
// object and method.
NotificationCenter::Callback Daybreak(FlyingThingController* thing) {
  return NotificationCenter::Callback::Bind(thing, &FlyingThingController::DisappearFlying);
}

}  // namespace

void FlyingThingController::Start() {
  // The order is used before it is raised: from 10000, the first thing draws at 10000 and the next
  // at 10100.
  InitMovieClipBase(order, true);
  NotificationCenter::getI().addCallback(Constants::GOAWAY_FLY_NOTIFY, Daybreak(this));
  listening_ = true;
  order += kOrderPerThing;

  engine::Vec3 at = transform().position();
  // An x of exactly 0 counts as the right side: the thing moves to 3 and its far end is -3.
  at.x += at.x < 0 ? -kShiftOut : kShiftOut;
  at.z = 1;
  transform().SetPosition(at);
  _initPoint = at;
  _endPoint = {-at.x, at.y, 1};
  if (engine::SceneObject* marker = endPoint.get()) engine::Engine::Current().Destroy(marker);

  engine::Random& random = engine::Engine::Current().random();
  CallLater("_Fly", random.Range(delay / 3, delay), [this] { Fly(); });

  if (flyBehindbackground) {
    if (engine::Transform* rig = GetMainChild()) {
      for (engine::SceneObject* part : rig->object().children()) {
        if (auto* sprite = part->GetComponent<engine::SpriteRenderer>()) sprite->SetSortingLayerName("Moon");
      }
    }
  }
  // This flip is undone by the one in the first flight: a scale x of 1 becomes -1 here, 1 on the
  // first flight and -1 on the way back.
  FlipFacing();
}

void FlyingThingController::OnDestroy() {
  if (listening_) NotificationCenter::getI().removeCallback(Constants::GOAWAY_FLY_NOTIFY, Daybreak(this));
  listening_ = false;
}

void FlyingThingController::FlipFacing() {
  engine::Vec3 scale = transform().localScale();
  scale.x = -scale.x;
  transform().SetLocalScale(scale);
}

void FlyingThingController::Fly() {
  const LevelController* level = LevelController::levelController.get();
  // Returning here schedules nothing, so the first call after a win ends the chain for good.
  if (!level || level->IsLevelPassed() || _isFlying) return;
  if (AnimationMovieClipController* player = _animation.get())
    player->PlayAnimation(kFlightSequence, {}, true, true, 0, delayBetweenFrames, 0, {});

  engine::Random& random = engine::Engine::Current().random();
  // Both ends get the same offset, which keeps the flight level. It is added to the fixed points,
  // not to the last flight's, so offsets never pile up.
  const engine::Vec3 dy{0, random.Range(minYInterval, maxYInterval), 0};
  _initPointTemp = _initPoint + dy;
  _endPointTemp = _endPoint + dy;
  transform().SetPosition(_inTheFirstPoint ? _initPointTemp : _endPointTemp);
  _toWhereFly = _inTheFirstPoint ? _endPointTemp : _initPointTemp;
  FlipFacing();
  engine::Tween::MoveTo(&object(), _toWhereFly, 0).Speed(speed).Ease("linear").Name(kFlightTween).OnComplete([this] {
    EndFly();
  });

  _inTheFirstPoint = !_inTheFirstPoint;
  _totalWay = (_toWhereFly - transform().position()).length();
  // The distance is measured from the end just taken. On a way of 10 with 4 drawn, the cry comes
  // once less than 4 is left, about 6 units into the flight.
  _whenToScream = random.Range(0.0f, _totalWay);
  _isFlying = true;
  _wasScreamed = false;
}

void FlyingThingController::Update() {
  if (!_isFlying || _wasScreamed) return;
  if ((_toWhereFly - transform().position()).length() < _whenToScream) {
    _wasScreamed = true;
    GameManager::PlaySound(flyingThingAS.get());
  }
}

void FlyingThingController::EndFly() {
  CallLater("_Fly", engine::Engine::Current().random().Range(delay / 2, delay), [this] { Fly(); });
  if (AnimationMovieClipController* player = _animation.get()) player->StopAnimation();
  _isFlying = false;
}

void FlyingThingController::DisappearFlying(engine::SceneObject* /*sender*/) {
  // The clip's alpha keys would otherwise write over the values FadeAway sets.
  if (AnimationMovieClipController* player = _animation.get()) player->UseAlphaChangingInAnimation(false);
  _firstAnimationChild = nullptr;
  if (engine::Transform* rig = GetMainChild(); rig && !rig->object().children().empty())
    _firstAnimationChild = rig->object().children().front()->GetComponent<engine::SpriteRenderer>();
  StartRoutine(FadeAway(), "_FadeAway");
}

engine::Routine FlyingThingController::FadeAway() {
  for (;;) {
    if (engine::Transform* rig = GetMainChild()) {
      for (engine::SceneObject* part : rig->object().children()) {
        if (auto* sprite = part->GetComponent<engine::SpriteRenderer>()) {
          engine::Color c = sprite->color();
          // The step is per frame, not per second: a part at full alpha clears in about ten
          // frames, whatever the frame rate.
          c.a -= kFadeStep;
          sprite->SetColor(c);
        }
      }
    }
    // Without a first part there is nothing to watch: the thing goes at once.
    const engine::SpriteRenderer* first = _firstAnimationChild.get();
    // The first part is the clock for the whole rig: parts that are still visible when it clears
    // go with the object.
    if (!first || first->color().a <= 0) {
      engine::Engine::Current().Destroy(&object());
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game
