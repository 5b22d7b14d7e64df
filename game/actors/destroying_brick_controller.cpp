/*
 * Prepares a brick's debris while the level starts, waits for a tap, then runs the break as a
 * chain of clip callbacks. Start parks inactive pieces with their impulses already drawn; Update
 * passes a fresh press to HandleTap, which breaks this brick or hands the tap to its group. Break
 * plays "crush", whose callbacks start ThrowPieces and later hide the rig and schedule the
 * removal. The flags _canBeTouched and _breaked guard that path, and both are set once and not
 * cleared.
 */
#include "game/actors/destroying_brick_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/destroying_bricks_pool.h"
#include "game/actors/piece_controller.h"
#include "game/level/level_controller.h"
#include "game/menus/tutorial_hand_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"

namespace game {

namespace {

constexpr float kSecondsBeforeTouchable = 0.7f;
constexpr float kSecondsBeforeRemoval = 5;
// Where prepared pieces wait, out of view, until the brick throws them.
constexpr engine::Vec3 kPieceParking{50, 60, 0};

// inited is tested first, so Instance is not asked for before the manager is ready; until then the
// game counts as running.
bool GamePaused() {
  return GameManager::inited && GameManager::Instance().gameState == GameState::PAUSE;
}
bool LowDevice() {
  return GameManager::inited && GameManager::Instance().isLowDevice;
}

}  // namespace

void DestroyingBrickController::Start() {
  InitMovieClipBase(0, false);
  engine::Random& random = engine::Engine::Current().random();
  if (!brickForPool) {
    // Drawn in its own statement because C++ leaves the order of argument evaluation open: two
    // draws inside the call could swap, and the generator is shared.
    const float first = random.Range(3.0f, 5.0f);
    CallRepeating("_PlayIdle", first, random.Range(2.0f, 4.0f), [this] { PlayIdle(); });
  }
  PreparePieces();
  CallLater("_CanBeTOuched", kSecondsBeforeTouchable, [this] { CanBeTOuched(); });
}

void DestroyingBrickController::PreparePieces() {
  engine::Engine& engine = engine::Engine::Current();
  engine::Random& random = engine.random();
  const int templates = static_cast<int>(piecesForBrick.size());
  // None is the bare rig (the clip gallery shows it); one or two is a level that forgot some.
  if (templates > 0 && templates < 3)
    engine::log::Error("brick \"{}\": {} piece templates, the level data must give at least 3", object().name(),
                       templates);
  // 3 up to (not including) the template count; never more pieces than templates, whatever the data says.
  int count = std::min(random.Range(3, templates), templates);
  // Integer halving: 6 templates give 3, 4 or 5 pieces, and a low device then makes 1, 2 or 2.
  if (LowDevice()) count /= 2;
  for (int i = 0; i < count; ++i) {
    const float turn = static_cast<float>(random.Range(0, 360));
    engine::SceneObject* made = engine.Instantiate(piecesForBrick[static_cast<size_t>(i)], kPieceParking, turn);
    if (!made) continue;  // the loader has said which template is missing or broken
    auto* piece = made->GetComponent<PieceController>();
    if (!piece) {
      engine::log::Error("brick \"{}\": piece template \"{}\" has no PieceController", object().name(),
                         piecesForBrick[static_cast<size_t>(i)].name);
      // Without its controller the piece could not be thrown, and it would stay at the parking
      // place.
      engine.Destroy(made);
      continue;
    }
    piece->InitPiece();
    // The throw is drawn here, not at the break, so the moment of the tap does not shift the
    // shared random sequence.
    const float forceX = random.Range(-4.0f, 4.0f);
    piece->preBakedVectorOfForce = {forceX, 4};
    piece->prebakedTorque = random.Range(-0.1f, 0.1f);
    const float dx = random.Range(-0.1f, 0.1f);
    piece->prebakedDeltaPosition = {dx, random.Range(-0.1f, 0.1f), 0};
    made->SetActive(false);
    _pieceControllers.emplace_back(piece);
  }
}

void DestroyingBrickController::CanBeTOuched() {
  _canBeTouched = true;
}

// A brick on its own skips a blink while a clip plays. The group calls IdleAnimation directly and
// so passes by this test.
void DestroyingBrickController::PlayIdle() {
  AnimationMovieClipController* player = _animation.get();
  if (player && !player->isPlaying) IdleAnimation();
}

void DestroyingBrickController::IdleAnimation() {
  AnimationMovieClipController* player = _animation.get();
  if (!player || _idleAnimations.empty()) return;
  // The upper bound is exclusive, so the pick is a valid index; the empty list has to be ruled out
  // first.
  const int pick = engine::Engine::Current().random().Range(0, static_cast<int>(_idleAnimations.size()));
  const JKAnim& idle = _idleAnimations[static_cast<size_t>(pick)];
  player->PlayAnimation(idle.name, {}, true, false, idle.times, delayBetweenFrames, 0, {});
}

void DestroyingBrickController::SetBrickAsPartOfPool(DestroyingBricksPool* poolScript) {
  // An unmarked brick keeps its own blink timer and gets no link to the group.
  if (!brickForPool) return;
  CancelCalls("_PlayIdle");
  _isPartOfAllBricksDestroyingPool = true;
  _poolController = poolScript;
}

void DestroyingBrickController::Update() {
  if (GamePaused()) return;
  // Mouse and finger are one pointer here: a press that began this frame is the tap.
  const engine::Input& input = engine::Engine::Current().input();
  // pointerDown holds just for the frame a press begins, so a press made during a pause is
  // dropped, not acted on later.
  if (!input.pointerDown()) return;
  if (const auto screen = input.pointerScreen()) HandleTap(*screen);
}

void DestroyingBrickController::HandleTap(engine::Vec2 screenPoint) {
  if (!_canBeTouched || _breaked) return;
  engine::Camera* camera = InitGame::cameraGame.get();
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (!camera || !physics) return;
  const engine::Vec2 point = camera->ScreenToWorld(screenPoint);
  for (engine::Collider* collider : physics->OverlapCircleAll(point, touchArea)) {
    engine::SceneObject& owner = collider->object();
    // Colliders on child objects count as the brick's own; those of neighbours inside the circle
    // are passed over.
    if (&owner != &object() && !owner.IsChildOf(object())) continue;
    if (DestroyingBricksPool* pool = _poolController.get()) {
      pool->BrickTouched();
    } else {
      Break();
    }
    // Stops at the first match: a brick with several colliders in the circle would otherwise
    // report one tap to its group several times.
    return;
  }
}

void DestroyingBrickController::Break() {
  if (!LevelController::levelController || _breaked) return;
  // An idle blink starting now would play over "crush", whose callbacks drive the rest of the
  // break.
  CancelCalls("_PlayIdle");
  _breaked = true;
  if (engine::Collider* collider = _hardCollider.get()) collider->SetEnabled(false);
  // With its solid collider off, a dynamic body would fall under gravity while the crush is still
  // playing.
  if (engine::Rigidbody2D* body = _rigidBody.get()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  if (TutorialHandController* hand = tutorialHand.get()) hand->BrickOfEliminatorHandExposed();
  GameManager::PlaySound(brickAS.get());
  // The pieces fly from the step after the first crush frame is shown; the brick hides when the crush ends.
  if (AnimationMovieClipController* player = _animation.get()) {
    player->PlayAnimation(
        "crush", [this] { PauseBeforeFullDestroy(); }, false, false, 1, delayBetweenFrames, 1, [this] { Pieces(); });
  }
}

void DestroyingBrickController::Pieces() {
  StartRoutine(ThrowPieces(), "_Pieces");
}

// Throws one piece a frame, in the order they were prepared. The references are looked up again at
// each step, since a piece may be gone by then.
engine::Routine DestroyingBrickController::ThrowPieces() {
  for (size_t i = 0; i < _pieceControllers.size(); ++i) {
    if (PieceController* piece = _pieceControllers[i].get()) {
      piece->LivePiece();
      // Moved while still inactive, so the piece does not show at its parking place.
      piece->transform().SetPosition(transform().position() + piece->prebakedDeltaPosition);
      piece->object().SetActive(true);
      if (auto* body = piece->object().GetComponent<engine::Rigidbody2D>()) {
        body->AddImpulse(piece->preBakedVectorOfForce);
        body->AddAngularImpulse(piece->prebakedTorque);
      }
    }
    co_await engine::NextFrame{};
  }
}

void DestroyingBrickController::PauseBeforeFullDestroy() {
  // Only the rig is hidden here; the brick object stays for 5 seconds more, and ThrowPieces reads
  // its position while it runs.
  if (engine::Transform* main = GetMainChild()) main->object().SetActive(false);
  CallLater("DestroyMovieClip", kSecondsBeforeRemoval, [this] { DestroyMovieClip(); });
}

}  // namespace game
