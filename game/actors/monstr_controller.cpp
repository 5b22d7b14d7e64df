/*
 * Runs a monster from preparation to removal with timers, clip callbacks and a few state flags.
 * Init builds the hidden blood and pieces, and MakeLive starts three repeating checks that scare
 * the monster, play idles or turn its picture upright, each giving up its turn when the flags
 * forbid it. Explode and KillWithSharp reach DeathAfterRandomDelay through different timers, while
 * MonstrInMechanism bypasses it. From there the death clip, the blood and the pieces start
 * together, and the end of the clip sets the timer for removal.
 */
#include "game/actors/monstr_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/tween/tween.h"
#include "game/level/cannon_ball_controller.h"
#include "game/shell/constants.h"
#include "game/shell/notification_center.h"

namespace game {

int MonstrController::order = 0;

namespace {

// StopRotating finds the running turn by this name, so the tween must be started under the same
// one.
constexpr const char* kRotationTween = "monsterRotation";
constexpr float kRotationSeconds = 1.5f;
// A picture this close to upright (degrees) is upright: the tween lands on floats, and an exact test would start a
// new turn of a millionth of a degree at every check.
constexpr float kUprightTolerance = 1e-3f;
// Blades within the monster's radius times this get the monster's blood.
constexpr float kSharpReach = 1.1f;
// Seconds, counted from the end of the death clip and not from the death itself.
constexpr float kRemoveAfterDeath = 5;

engine::Random& Rng() {
  return engine::Engine::Current().random();
}

// A source's clip for a sound that may be unset: an unset one clears the source instead of asking the audio system
// for a path that does not exist.
void PutSound(engine::AudioSource& source, const engine::AssetPath* sound) {
  if (sound && !sound->empty()) {
    source.SetClip(sound->path);
  } else {
    source.SetClip(std::shared_ptr<const engine::AudioClip>());
  }
}

}  // namespace

void MonstrController::Start() {
  if (inited) return;  // a box prepared it and makes it live when it opens
  Init();
  MakeLive();
}

void MonstrController::Init() {
  inited = true;
  _oldScale = transform().localScale().x;
  InitMovieClipBase(order, true);
  order += 100;
  // With the default 0.4 s the period falls between 0.5 and 0.9 s, so monsters prepared together
  // don't all query the physics world in the same frames.
  randomDeltaTimeForCheckBomb = freqCheckingBomb + Rng().Range(0.1f, 0.5f);
  PrepareBlood();
  PreparePieces();
}

void MonstrController::PrepareBlood() {
  if (bloodPrefabs.empty()) {
    engine::log::Error("monster \"{}\": no blood templates (bloodPrefabs is empty); it will die without blood",
                       object().name());
    return;
  }
  // The integer Range leaves out its upper bound, so the size itself can be passed and the result
  // is a valid index. The empty list has to be turned away first.
  const auto& which = bloodPrefabs[static_cast<size_t>(Rng().Range(0, static_cast<int>(bloodPrefabs.size())))];
  engine::SceneObject* blood = engine::Engine::Current().Instantiate(which, kBloodParking);
  if (!blood) return;  // the engine has named the template and the fault
  bloodController = blood->GetComponent<BloodController>();
  if (BloodController* splash = bloodController.get()) {
    splash->InitBlood();
    blood->SetActive(false);
  } else {
    engine::log::Error("monster \"{}\": blood template \"{}\" has no BloodController", object().name(), which.name);
    engine::Engine::Current().Destroy(blood);
  }
}

void MonstrController::PreparePieces() {
  // Too few templates is reported but doesn't stop the preparation: the min below cuts the count
  // to what exists, so two templates give two pieces and none gives none. With six templates the
  // count is 3, 4 or 5.
  const int available = static_cast<int>(pieces.size());
  if (available < 3) {
    engine::log::Error("monster \"{}\": {} piece templates, needs at least 3", object().name(), available);
  }
  // 3 up to (not including) the number of templates, always the first ones; never more than there are.
  const int count = std::min(Rng().Range(3, available), available);
  engine::Engine& engine = engine::Engine::Current();
  for (int i = 0; i < count; ++i) {
    const auto& which = pieces[static_cast<size_t>(i)];
    const float turn = static_cast<float>(Rng().Range(0, 360));
    engine::SceneObject* made = engine.Instantiate(which, kPiecesParking, turn);
    if (!made) continue;
    PieceController* piece = made->GetComponent<PieceController>();
    if (!piece) {
      engine::log::Error("monster \"{}\": piece template \"{}\" has no PieceController", object().name(), which.name);
      engine.Destroy(made);
      continue;
    }
    piece->InitPiece();
    // The throw is rolled now and kept on the piece until SpreadPieces uses it. The upward part, 6
    // to 7, is at least as large as the sideways part, at most 6, so pieces leave mostly upwards.
    piece->preBakedVectorOfForce = {Rng().Range(-6.0f, 6.0f), Rng().Range(6.0f, 7.0f)};
    piece->prebakedTorque = Rng().Range(-0.2f, 0.2f);
    piece->prebakedDeltaPosition = {Rng().Range(-0.1f, 0.1f), Rng().Range(-0.1f, 0.1f), 0};
    piecesControllers.emplace_back(piece);
    made->SetActive(false);
  }
}

void MonstrController::MakeLive() {
  // The first bomb check waits a full period. The other two checks roll their first delay and
  // their period separately, which keeps monsters that go live together out of step.
  CallRepeating("_CheckBomb", randomDeltaTimeForCheckBomb, randomDeltaTimeForCheckBomb, [this] { CheckBomb(); });
  const float idleFirst = Rng().Range(2.0f, 5.0f);
  CallRepeating("_PlayIdle", idleFirst, Rng().Range(2.0f, 4.0f), [this] { PlayIdle(); });
  if (AnimationMovieClipController* player = GetAnimationOfMovieClip()) {
    player->SetConcreteFrame(AnimationMovieClipController::kFirstSequence, 0);
  }
  const float checkFirst = Rng().Range(1.0f, 2.05f);
  CallRepeating("CheckMonsterRoutines", checkFirst, Rng().Range(1.0f, 2.05f), [this] { CheckMonsterRoutines(); });
}

// This limit is tested every frame, whereas kFallDeathY is tested only every 1 to 2.05 s. A
// monster falling at 15 units per second can pass from -10 to -20 between two of those checks, and
// then it is counted and removed here without blood or a death clip.
void MonstrController::Update() {
  if (transform().position().y >= yForDie) return;
  PostDeath();
  DestroyMovieClip();
}

bool MonstrController::BodyAwake() const {
  const engine::Rigidbody2D* body = _rigidBody.get();
  return body && body->IsAwake();
}

// A blade at rest, or one without a body, is harmless, but an ignited bomb is a danger even when
// it lies still. The bomb's script is looked for up the parents, so the tagged collider may sit on
// a child of the bomb.
bool MonstrController::IsDanger(const engine::Collider& collider) const {
  const engine::SceneObject& other = collider.object();
  const engine::Rigidbody2D* body = collider.attachedRigidbody();
  const bool moving = body && body->velocity().length() > kDangerSpeed;
  if (other.CompareTag("Sharp")) return moving;
  if (!other.CompareTag("CannonBall")) return false;
  const auto* bomb = other.GetComponentInParent<CannonBallController>();
  return moving || (bomb && bomb->IsIgnited());
}

// One danger is enough, so the search ends at the first. While the scare lasts, the flag test on
// top spares the physics query.
void MonstrController::CheckBomb() {
  if (_isDying || _isScare) return;
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (!physics) return;
  for (const engine::Collider* collider : physics->OverlapCircleAll(transform().position().xy(), radiusBombTrigger)) {
    if (IsDanger(*collider)) {
      Scare();
      return;
    }
  }
}

void MonstrController::Scare() {
  if (_isDying || _isScare) return;
  // Blocks further scares, idles and upright turns until the clip's end callback, EndScare, clears
  // it; a death in the meantime clears it too, in BeginDying.
  _isScare = true;
  if (AnimationMovieClipController* player = GetAnimationOfMovieClip()) {
    player->PlayAnimation("scare", [this] { EndScare(); }, true, false, 1, delayBetweenFrames, 0, {});
  }
  if (!canScream) return;
  actionMonsterAS.With([this](engine::AudioSource& voice) {
    PutSound(voice, &scareSound);
    voice.Play();
  });
}

// Idles play only over a resting picture: nothing else may be playing, and the body must be asleep
// unless canAnimateWhenNotSleeping is set.
void MonstrController::PlayIdle() {
  if (_isDying || _isScare || _idleAnimations.empty()) return;
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player || player->isPlaying) return;
  if (!canAnimateWhenNotSleeping && BodyAwake()) return;

  std::string name;
  int times = 1;
  AnimationMovieClipController::Callback atEnd;
  if (testAnim) {
    // The pointer is clamped before use because it is a public field and could lie outside the
    // list. With six idles it runs from 0 to 5 and wraps to 0, moving on even when
    // onlyThisAnimation replaces the name.
    _testPointerIdle = std::clamp(_testPointerIdle, 0, static_cast<int>(_idleAnimations.size()) - 1);
    name = _idleAnimations[static_cast<size_t>(_testPointerIdle)].name;
    _testPointerIdle = (_testPointerIdle + 1) % static_cast<int>(_idleAnimations.size());
    if (!onlyThisAnimation.empty()) {
      name = onlyThisAnimation;
      times = timesForThisAnimation;
    }
    if (scaleWhenTestAnim) {
      const float big = 1.5f * _oldScale;
      transform().SetLocalScale({big, big, big});
      atEnd = [this] { _testActionAfter(); };
    }
  } else {
    // The roll gives 1 or 2, so about half of the checks that get this far play nothing.
    if (Rng().Range(1, 3) != 1) return;
    const JKAnim& pick =
        _idleAnimations[static_cast<size_t>(Rng().Range(0, static_cast<int>(_idleAnimations.size())))];
    name = pick.name;
    times = pick.times;
  }

  const engine::AssetPath* sound = nullptr;
  // A name that isn't listed gives the index one past the names. With two names and two clips that
  // is 2, which fails the bound, so sound stays null and the source is cleared.
  const auto named = std::find(actionNames.begin(), actionNames.end(), name);
  if (const auto index = static_cast<size_t>(named - actionNames.begin()); index < actionClips.size()) {
    sound = &actionClips[index];
  }
  // The clip is set or cleared before the animation starts because PlayActionSound, called back by
  // the player, plays whatever the source holds; a leftover scare sound would otherwise be heard
  // with the idle.
  actionMonsterAS.With([sound](engine::AudioSource& voice) { PutSound(voice, sound); });
  player->PlayAnimation(name, std::move(atEnd), true, false, times, delayBetweenFrames, 0, {}, 0, {},
                        [this] { PlayActionSound(); });
}

void MonstrController::PlayActionSound() {
  if (!canIdleSound) return;
  actionMonsterAS.With([](engine::AudioSource& voice) {
    if (voice.clip() && !voice.clip()->empty()) voice.Play();
  });
}

void MonstrController::_testActionAfter() {
  transform().SetLocalScale({_oldScale, _oldScale, _oldScale});
}

void MonstrController::CheckMonsterRoutines() {
  if (_isDying) return;
  // The fall test comes before the scare test so that a scared monster can still die by falling.
  // Explode sets _isDying, which is why the next line asks for it again.
  if (transform().position().y < kFallDeathY) Explode(nullptr);
  if (_isDying || _isScare || isRotating || BodyAwake()) return;
  const AnimationMovieClipController* player = GetAnimationOfMovieClip();
  engine::Transform* rig = GetMainChild();
  if (!rig || (player && player->isPlaying)) return;

  // Upright means the picture's world angle, the body's plus the rig's own, is a whole number of turns.
  const float local = rig->localRotation();
  // The remainder lies between -180 and 180. A body at 350 with the rig at 0 gives -10, so the
  // tween aims at 0 + 10 = 10 and the picture ends at 360, a turn of 10 degrees instead of 350.
  const float tilt = std::remainder(transform().rotation() + local, 360.0f);
  if (std::abs(tilt) <= kUprightTolerance) return;
  isRotating = true;
  // Rotation tweens run through the numbers between the two angles: aim at the upright angle nearest the rig's
  // own, or a body resting a little past a whole turn would have its picture spun all the way round.
  const engine::Ref<MonstrController> self(this);
  engine::Tween::RotateTo(&rig->object(), local - tilt, kRotationSeconds)
      .Local()
      .Name(kRotationTween)
      .OnUpdate([self] { self.With([](MonstrController& m) { m.UpdateMonsterRotating(); }); })
      .OnComplete([self] { self.With([](MonstrController& m) { m.CompleteRotatingMonster(); }); });
}

// A body that wakes ends the turn where it stands. Once the body sleeps again,
// CheckMonsterRoutines starts a new one from the angle reached.
void MonstrController::UpdateMonsterRotating() {
  if (!BodyAwake()) return;
  StopRotating();
}

void MonstrController::StopRotating() {
  if (engine::Transform* rig = GetMainChild()) engine::Tween::StopByName(&rig->object(), kRotationTween);
  isRotating = false;
}

// Callers must test _isDying before coming here, since this sets it. StopRotating is needed
// because a turn still running would go on moving the rig under the death clip.
void MonstrController::BeginDying() {
  _isScare = false;
  _isDying = true;
  CancelCalls("_PlayIdle");
  StopRotating();
}

void MonstrController::RemoveBody() {
  DestroyJointsReferences();
  engine::Engine::Current().Destroy(_rigidBody.get());
}

// The body and collider go at once, so the dead monster stops falling and no longer blocks
// anything, while its picture stays for the 0.05 to 0.1 s until the burst. The death is posted
// only after that wait.
void MonstrController::Explode(engine::SceneObject* /*cause*/) {
  if (_isDying) return;
  BeginDying();
  RemoveBody();
  _collider.With([](engine::Collider& c) { c.SetEnabled(false); });
  CallLater("_DeathAfterRandomDelay", Rng().Range(0.05f, 0.1f), [this] { DeathAfterRandomDelay(); });
}

// With the defaults the burst comes 0.07 + 0.05 = 0.12 s after the touch. A delay of 0 drops the
// first wait but keeps delayBeforeBlood. The body stays until DedMonsterDead so that the monster
// can still sink.
void MonstrController::KillWithSharp() {
  if (_isDying) return;
  BeginDying();
  if (delayBeforeSharpKill != 0) {
    CallLater("_KillWithSharpAfterDelay", delayBeforeSharpKill, [this] { KillWithSharpAfterDelay(); });
  } else {
    KillWithSharpAfterDelay();
  }
}

void MonstrController::KillWithSharpAfterDelay() {
  // A trigger rests on nothing: the monster sinks onto the blade for the moment before it bursts.
  _collider.With([](engine::Collider& c) { c.SetIsTrigger(true); });
  CallLater("_DedMonsterDead", delayBeforeBlood, [this] { DedMonsterDead(); });
}

void MonstrController::DedMonsterDead() {
  RemoveBody();
  DeathAfterRandomDelay();
  const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(_collider.get());
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (!circle || !physics) return;
  // A mirrored monster has a negative x scale; its reach is the same.
  const float reach = circle->radius() * std::abs(transform().localScale().x) * kSharpReach;
  for (engine::Collider* collider : physics->OverlapCircleAll(transform().position().xy(), reach)) {
    if (!collider->object().CompareTag("Sharp")) continue;
    // The monster passes itself as the cause, so the blade's own Explode override decides how to
    // respond.
    if (auto* blade = collider->object().GetComponent<BaseActor>()) blade->Explode(&object());
  }
}

void MonstrController::DeathAfterRandomDelay() {
  if (AnimationMovieClipController* player = GetAnimationOfMovieClip()) {
    player->PlayAnimation("death", [this] { DestroyMonsterAfterPause(); }, false, false, 1, delayBetweenFrames, 0,
                          {});
  } else {
    DestroyMonsterAfterPause();  // nothing to watch: go after the same pause
  }
  SplashBlood();
  if (!deathSounds2.empty() && canDeathSound) {
    const auto& sound = deathSounds2[static_cast<size_t>(Rng().Range(0, static_cast<int>(deathSounds2.size())))];
    actionMonsterAS.With([&sound](engine::AudioSource& voice) {
      PutSound(voice, &sound);
      voice.Play();
    });
  }
  PostDeath();
}

void MonstrController::DestroyMonsterAfterPause() {
  CallLater("DestroyMovieClip", kRemoveAfterDeath, [this] { DestroyMovieClip(); });
}

void MonstrController::SplashBlood() {
  bloodController.With([this](BloodController& blood) {
    // Moved before it is activated, or the splash would show for a moment at its parking place.
    blood.transform().SetPosition(transform().position());
    blood.object().SetActive(true);
    blood.Splash();
  });
  // Sets the world angle, so the death clip plays upright even if the body died tilted.
  if (engine::Transform* rig = GetMainChild()) rig->SetRotation(0);
  StartRoutine(SpreadPieces(), "_SpreadPieces");
}

engine::Routine MonstrController::SpreadPieces() {
  // One piece per frame: a death spreads its bodies' first contacts over several physics steps.
  for (const engine::Ref<PieceController>& ref : piecesControllers) {
    if (PieceController* piece = ref.get()) {
      engine::Transform& t = piece->transform();
      t.SetLocalRotation(t.localRotation() + static_cast<float>(Rng().Range(0, 360)));
      t.SetPosition(transform().position() + piece->prebakedDeltaPosition);
      piece->object().SetActive(true);
      piece->LivePiece();
      piece->rb.With([piece](engine::Rigidbody2D& body) {
        body.AddImpulse(piece->preBakedVectorOfForce);
        body.AddAngularImpulse(piece->prebakedTorque);
      });
    }
    co_await engine::EndOfFrame{};
  }
}

void MonstrController::MonstrInMechanism() {
  if (_isDying) return;
  BeginDying();
  // The post comes before DestroyMovieClip because listeners are handed the monster's object.
  PostDeath();
  RemoveBody();
  _collider.With([](engine::Collider& c) { c.SetEnabled(false); });
  DestroyMovieClip();
}

void MonstrController::PostDeath() {
  if (deathPosted_) return;
  // Set before posting, so a listener that leads back here can't cause a second post.
  deathPosted_ = true;
  NotificationCenter::getI().postNotification(Constants::MONSTER_DEAD_NOTIFY, &object());
}

}  // namespace game
