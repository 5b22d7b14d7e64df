#include "game/actors/destroying_dynamic_object_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collision.h"
#include "game/actors/piece_controller.h"
#include "game/actors/thrown_pieces.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {

constexpr std::string_view kCrackSequence = "onlyOneAnimation";
constexpr std::string_view kPartsSequence = "parts";
constexpr float kSecondsBeforeRemoval = 4;

}  // namespace

void DestroyingDynamicObjectController::Start() {
  InitMovieClipBase(0, false);
  _explosionPosition = transform().position();
  // Without a "pieces" child the object simply vanishes when it breaks (the bare rig, as the clip gallery shows it).
  tempTR = object().FindChild("pieces");
  if (engine::SceneObject* pieces = tempTR.get()) {
    _pieceControllers.assign(pieces->childCount(), nullptr);
    StartRoutine(PreparePieces(), "PreparePieces");
  }
  if (AnimationMovieClipController* player = _animation.get()) {
    _totalFrames = player->GetFrameCountOfAnimation(kCrackSequence);
    player->SetConcreteFrame(kPartsSequence, _currentFrame);
    player->SetConcreteFrame(kCrackSequence, _currentFrame);
  }
}

engine::Routine DestroyingDynamicObjectController::PreparePieces() {
  // One piece a frame: preparing every piece of every breakable in the level's first frame would stall it.
  for (size_t i = 0; i < _pieceControllers.size(); ++i) {
    engine::SceneObject* pieces = tempTR.get();
    // A break already took the pieces that were ready; those still below are left to go with the object.
    if (!pieces || _exploded || i >= pieces->childCount()) co_return;
    engine::SceneObject* child = pieces->child(i);
    if (auto* piece = child->GetComponent<PieceController>()) {
      piece->InitPiece();
      child->SetActive(false);
      _pieceControllers[i] = piece;
    } else {
      engine::log::Error("breakable object \"{}\": piece \"{}\" has no PieceController", object().name(),
                         child->name());
    }
    co_await engine::NextFrame{};
  }
}

void DestroyingDynamicObjectController::OnCollisionEnter(const engine::Collision& collision) {
  if (_isDelayingBeforeBrokeFromHit || _exploded) return;
  engine::SceneObject* other = collision.otherObject();
  BaseActor* actor = other ? other->GetComponent<BaseActor>() : nullptr;
  if (actor && breakFromSharp && other->CompareTag("Sharp")) BrokeWithDelayFromCollider(*other);
  // Judged further even when a break is now scheduled: a crack it adds still shows, the object breaks once.
  if (!canCrackFromHit || !actor) return;
  if (actor->isHeavy) {
    BrokeWithDelayFromCollider(*other);
    return;
  }
  const float speed = collision.relativeSpeed();
  if (speed > sensitivity2) {
    BrokeWithDelayFromCollider(*other);
  } else if (speed > sensitivity) {
    CrackFromObject(other);
  }
}

void DestroyingDynamicObjectController::BrokeWithDelayFromCollider(const engine::SceneObject& cause) {
  // Once scheduled, a second reason to break changes nothing: the first cause's position stays.
  if (_isDelayingBeforeBrokeFromHit) return;
  _explosionPosition = cause.transform().position();
  _isDelayingBeforeBrokeFromHit = true;
  CallLater("_BrokeWithDelayFromHit", delayBeforeBrokeFromHit, [this] { BrokeWithDelayFromHit(); });
}

void DestroyingDynamicObjectController::BrokeWithDelayFromHit() {
  _isDelayingBeforeBrokeFromHit = false;
  ExplodeWithPiece();
}

void DestroyingDynamicObjectController::CrackFromObject(engine::SceneObject* cause) {
  if (canCrackSound) PlayRandom(crackSounds);
  AddCheckFrames(cause);
}

void DestroyingDynamicObjectController::AddCheckFrames(engine::SceneObject* cause) {
  ++_currentFrame;
  if (_currentFrame < _totalFrames) {
    if (AnimationMovieClipController* player = _animation.get())
      player->SetConcreteFrame(kCrackSequence, _currentFrame);
  } else if (_currentFrame == _totalFrames) {
    if (cause) _explosionPosition = cause->transform().position();
    ExplodeWithPiece();
  }
  // Past the last stage (cracks that came while a break was pending) there is no frame left to show.
}

void DestroyingDynamicObjectController::ExplodeWithPiece() {
  if (!LevelController::levelController || _isDelayingBeforeBrokeFromHit || _exploded) return;
  _exploded = true;
  if (canBreakSound) PlayRandom(breakSounds);

  engine::Engine& engine = engine::Engine::Current();
  if (engine::Collider* collider = _collider.get()) collider->SetEnabled(false);
  if (AnimationMovieClipController* player = _animation.get()) player->object().SetActive(false);

  ReleasePieces(*this, _pieceControllers, _explosionPosition, piecesRandomDirection, pushPiecesForce);

  DestroyJointsReferences();
  if (engine::Rigidbody2D* body = _rigidBody.get()) engine.Destroy(body);
  if (engine::Collider* collider = _collider.get()) engine.Destroy(collider);
  if (engine::Transform* main = GetMainChild()) main->object().SetActive(false);
  CallLater("_DestroyObjectAfterPause", kSecondsBeforeRemoval, [this] { DestroyObjectAfterPause(); });
}

void DestroyingDynamicObjectController::DestroyObjectAfterPause() {
  engine::Engine::Current().Destroy(&object());
}

void DestroyingDynamicObjectController::Explode(engine::SceneObject* cause) {
  if (_exploded) return;
  if (cause) _explosionPosition = cause->transform().position();
  if (canCrackFromHit) {
    ExplodeWithPiece();
  } else {
    AddCheckFrames(cause);
  }
}

void DestroyingDynamicObjectController::DecreaseLiveMovieClip() {
  AddCheckFrames(&object());
}

void DestroyingDynamicObjectController::InstantBreaking(engine::SceneObject* cause) {
  if (breakFromSharp) return;
  if (skipFirstSharpHit) {
    skipFirstSharpHit = false;
    return;
  }
  _isDelayingBeforeBrokeFromHit = false;
  canCrackFromHit = true;
  Explode(cause);
}

void DestroyingDynamicObjectController::PlayRandom(const std::vector<engine::AssetPath>& sounds) {
  engine::AudioSource* source = audioSource.get();
  if (sounds.empty() || !source) return;
  const int pick = engine::Engine::Current().random().Range(0, static_cast<int>(sounds.size()));
  source->SetClip(sounds[static_cast<size_t>(pick)].path);
  GameManager::PlaySound(source);
}

}  // namespace game
