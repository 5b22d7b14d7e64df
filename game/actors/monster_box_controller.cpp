/*
 * Runs a crate from preparation to removal. Start makes the hidden monsters at once and readies
 * the debris over several frames, keeping both in lists whose empty slots mean "not ready" or "not
 * available". Sharp kills, running out of lives and falling too low all lead to Explode, which
 * works only once. It finishes the preparation, moves the contents out to the box's parent and
 * starts the two throwing routines. These still read the box's lists, so the box is removed after
 * a delay.
 */
#include "game/actors/monster_box_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/actors/drop_sound_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {
engine::Random& Rng() {
  return engine::Engine::Current().random();
}

// Throws a body out of the opened box: scale times a random push, up and to either side, and a little spin.
void ThrowOut(engine::Rigidbody2D* body, float scale, float maxX) {
  // The random numbers are drawn before the body is checked, so a missing body uses up as many as
  // a present one. With scale 3.5 the upward push lies between 21 and 28, with 0.5 between 3 and
  // 4.
  const engine::Vec2 push{scale * Rng().Range(-6.0f, maxX), scale * Rng().Range(6.0f, 8.0f)};
  const float turn = Rng().Range(-0.2f, 0.2f);
  if (!body) return;
  body->AddImpulse(push);
  body->AddAngularImpulse(turn);
}
}  // namespace

void MonsterBoxController::Start() {
  if (!_isInited) InitStaticMovieClip();
  tempPieceT = object().FindChild(kPiecesChild);
  if (engine::SceneObject* folder = tempPieceT.get()) {
    // The slots are made before the routine starts, because PreparePiece refuses an index outside
    // the list.
    _pieceControllers.resize(folder->childCount());
    StartRoutine(PreparePieces(), "PreparePieces");
  } else {
    engine::log::Error("monster box \"{}\": no child \"{}\"; it will open without debris", object().name(),
                       kPiecesChild);
  }
  PrepareMonsters();
  // The random value is drawn once per box, so several boxes don't keep checking in step.
  CallRepeating("CheckBoxRoutines", 2, Rng().Range(2.0f, 4.0f), [this] { CheckBoxRoutines(); });
}

void MonsterBoxController::PreparePiece(size_t index) {
  engine::SceneObject* folder = tempPieceT.get();
  // A filled slot means the piece is ready, which lets the routine and Explode both ask for the
  // same index without preparing it twice.
  if (!folder || index >= _pieceControllers.size() || _pieceControllers[index]) return;
  engine::SceneObject* child = folder->child(index);
  PieceController* piece = child ? child->GetComponent<PieceController>() : nullptr;
  if (!piece) {
    engine::log::Error("monster box \"{}\": \"{}/{}\" has no PieceController", object().name(), kPiecesChild,
                       child ? child->name() : "?");
    return;
  }
  piece->InitPiece();
  child->SetActive(false);
  _pieceControllers[index] = piece;
}

engine::Routine MonsterBoxController::PreparePieces() {
  // One per frame, so that a level full of boxes does not ready all its debris in its first frame.
  for (size_t i = 0; i < _pieceControllers.size(); ++i) {
    PreparePiece(i);
    co_await engine::NextFrame{};
  }
}

void MonsterBoxController::PrepareMonsters() {
  engine::SceneObject* markers = object().FindChild(kMonstersChild);
  if (!markers) {
    engine::log::Error("monster box \"{}\": no child \"{}\"; it holds no monsters", object().name(), kMonstersChild);
    return;
  }
  // One slot per marker; a marker that yields no monster leaves its slot empty, and later loops
  // skip it.
  _monstersControllers.resize(markers->childCount());
  engine::Engine& engine = engine::Engine::Current();
  for (size_t i = 0; i < markers->childCount(); ++i) {
    const engine::SceneObject& marker = *markers->child(i);
    const auto which = std::find_if(monstersPrefabs.begin(), monstersPrefabs.end(),
                                    [&marker](const engine::TemplateRef& t) { return t.name == marker.name(); });
    if (which == monstersPrefabs.end()) {
      engine::log::Error(
          "monster box \"{}\": marker \"{}\" names no template of monstersPrefabs; its seat stays empty",
          object().name(), marker.name());
      continue;
    }
    // The monster becomes a child of the box itself, not of the marker folder, so the folder's
    // child count stays fixed during this loop.
    engine::SceneObject* made = engine.Instantiate(*which, marker.transform().position(), {}, &object());
    if (!made) continue;  // the engine has named the template and the fault
    auto* monster = made->GetComponent<MonstrController>();
    if (!monster) {
      engine::log::Error("monster box \"{}\": template \"{}\" has no MonstrController", object().name(), which->name);
      engine.Destroy(made);
      continue;
    }
    monster->Init();
    made->SetActive(false);
    _monstersControllers[i] = monster;
  }
}

void MonsterBoxController::Update() {
  // Checked each frame. With the defaults the periodic check opens the box below -10, and this one
  // catches a box that drops past -20 between two such checks.
  if (transform().position().y < yForDie) Explode(nullptr);
}

void MonsterBoxController::CheckBoxRoutines() {
  if (transform().position().y < kFallOpenY) Explode(nullptr);
}

void MonsterBoxController::Explode(engine::SceneObject* /*cause*/) {
  // The flag matters because Update goes on calling this each frame while the opened box is still
  // below yForDie.
  if (!LevelController::levelController || _isDead) return;
  _isDead = true;
  // From here on the empty box no longer collides with what it releases, and as a kinematic body
  // it isn't pulled down by gravity.
  _collider.With([](engine::Collider& c) { c.SetEnabled(false); });
  _rigidBody.With([](engine::Rigidbody2D& body) { body.SetBodyType(engine::RigidbodyType2D::Kinematic); });
  monsterBoxImage.With([](engine::SpriteRenderer& image) { image.SetEnabled(false); });
  GameManager::PlaySound(crackSound.get());

  engine::SceneObject* parent = object().parent();
  // Opened within its first frames, the box may not have readied every piece yet.
  StopRoutine("PreparePieces");
  // This has to finish before the next loop moves pieces out: PreparePiece finds a piece by its
  // child index, and the indices shift once children leave the folder. If 4 of 10 pieces are
  // ready, this readies the other 6.
  for (size_t i = 0; i < _pieceControllers.size(); ++i)
    PreparePiece(i);
  for (const auto& ref : _pieceControllers) {
    ref.With([parent](PieceController& piece) {
      // Moving the piece out of the box keeps it from being destroyed along with it.
      piece.object().SetParent(parent);
      piece.object().SetActive(true);
      piece.LivePiece();
    });
  }
  StartRoutine(ThrowPieces(), "ThrowPieces");
  for (const auto& ref : _monstersControllers) {
    ref.With([this, parent](MonstrController& monster) {
      monster.object().SetParent(parent);
      monster.object().SetActive(true);
      monster.MakeLive();
      // Set after MakeLive, so the box's values stand whatever that call sets.
      monster.lives = monstersLives;
      monster.delayBeforeSharpKill = delayBeforeSharpKill;
    });
  }
  StartRoutine(ThrowMonsters(), "ThrowMonsters");
  DestroyJointsReferences();
  CallLater("_DestroyMonsterBoxAfterPause", kRemoveAfterOpening, [this] { DestroyMonsterBoxAfterPause(); });
}

engine::Routine MonsterBoxController::ThrowPieces() {
  for (const auto& ref : _pieceControllers) {
    // The sideways push reaches -6 but only 5: debris leans to the left.
    if (PieceController* piece = ref.get()) ThrowOut(piece->rb.get(), pushPiecesForce, 5);
    // The wait follows each slot, filled or empty, so an empty one still takes a frame.
    co_await engine::NextFrame{};
  }
}

engine::Routine MonsterBoxController::ThrowMonsters() {
  engine::SceneObject* parent = object().parent();
  for (const auto& ref : _monstersControllers) {
    // Monsters are live while they wait their turn, so one may be gone by now and is then skipped.
    if (MonstrController* monster = ref.get()) {
      monster->object().SetParent(parent);
      if (auto* drop = monster->object().GetComponent<DropSoundController>()) drop->ClearPreventArrangeSound();
      ThrowOut(monster->_rigidBody.get(), pushMonstersForce, 6);
    }
    co_await engine::NextFrame{};
  }
}

void MonsterBoxController::DestroyMonsterBoxAfterPause() {
  engine::Engine::Current().Destroy(&object());
}

}  // namespace game
