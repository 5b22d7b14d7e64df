/*
 * Prepares a barrel's blast, fire and debris at start and releases them when it explodes. Start
 * parks the blast and the fire at once and spreads the pieces over frames through a routine;
 * Explode stops that routine, fills the remaining slots and starts a second one that throws them.
 * Both routines share piecesReady, whose size is fixed in Start, and piecesToPrepare_.
 */
#include "game/actors/barrel_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/actors/fire_controller.h"
#include "game/level/explosion_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {
engine::Random& Rng() {
  return engine::Engine::Current().random();
}
}  // namespace

// The inited flag makes a second call return at once, so the parked objects are not made twice.
void BarrelController::Start() {
  if (inited) return;
  inited = true;
  InitStaticMovieClip();

  int count = Rng().Range(kMinPieces, static_cast<int>(pieces.size()));
  if (pieces.size() < static_cast<size_t>(kMinPieces)) {
    engine::log::Error("barrel \"{}\": {} piece templates, at least {} are needed; it throws what it has",
                       object().name(), pieces.size(), kMinPieces);
    // With 4 templates the count becomes 4, so PreparePiece never indexes past the end of pieces.
    count = static_cast<int>(pieces.size());
  }
  // Integer halving, applied after the minimum check, so a low-end device may throw fewer than
  // kMinPieces: 7 becomes 3.
  if (GameManager::inited && GameManager::Instance().isLowDevice) count /= 2;
  piecesToPrepare_ = static_cast<size_t>(count);
  // Slots start empty, and an empty slot is how PreparePiece knows that work is left.
  piecesReady.resize(piecesToPrepare_);
  StartRoutine(PreparePieces(), "PreparePieces");
  PrepareExplosion();
  PrepareFire();
}

void BarrelController::PreparePiece(size_t index) {
  // A filled slot is skipped, so the routine and Explode can both walk the same indices. A slot
  // whose template failed stays empty and is tried again by Explode.
  if (index >= piecesReady.size() || piecesReady[index]) return;
  engine::Engine& engine = engine::Engine::Current();
  engine::SceneObject* made = engine.Instantiate(pieces[index], kPiecesParking);
  if (!made) return;  // the engine has named the template and the fault
  auto* piece = made->GetComponent<PieceController>();
  if (!piece) {
    engine::log::Error("barrel \"{}\": piece template \"{}\" has no PieceController", object().name(),
                       pieces[index].name);
    engine.Destroy(made);
    return;
  }
  piece->InitPiece();
  // The sideways push goes either way but the upward one is at least 4, so debris always starts by
  // rising.
  piece->preBakedVectorOfForce = {Rng().Range(-5.0f, 5.0f), Rng().Range(4.0f, 7.0f)};
  // Dividing by 5 to 15 keeps the spin small: at most 1/5 = 0.2 in either direction.
  piece->prebakedTorque = Rng().Range(-1.0f, 1.0f) / Rng().Range(5.0f, 15.0f);
  piece->prebakedDeltaPosition = {Rng().Range(-0.1f, 0.1f), Rng().Range(-0.1f, 0.1f), 0};
  made->SetActive(false);
  piecesReady[index] = piece;
}

engine::Routine BarrelController::PreparePieces() {
  for (size_t i = 0; i < piecesToPrepare_; ++i) {
    PreparePiece(i);
    // One piece per frame; Explode may stop the routine at this point, leaving the later slots
    // empty.
    co_await engine::NextFrame{};
  }
}

void BarrelController::PrepareExplosion() {
  ExplosionController* blast =
      MakeParked<ExplosionController>(explosionPrefab, kExplosionParking, "explosion", "a blast");
  explosionController = blast;
  if (!blast) return;
  // The radius and push are handed over before InitExplosion, whereas the fire gets its settings
  // after InitFire.
  blast->explosionRadius = radiusExplosion;
  blast->pushPower = pushPower;
  blast->InitExplosion();
  blast->object().SetActive(false);
}

void BarrelController::PrepareFire() {
  FireController* fire = MakeParked<FireController>(firePrefab, kFireParking, "fire", "a fire");
  fireController = fire;
  if (!fire) return;
  fire->InitFire();
  fire->firstTriggerRadius = firstTriggerRadius;
  fire->powerOfFire = powerOfFire;
  fire->freqOfCheckingWhoIsInFire = freqOfCheckingWhoIsInFire;
  fire->object().SetActive(false);
}

// The logged text tells a template that could not be made from one that lacks T; in the second
// case the useless instance is destroyed.
template <class T>
T* BarrelController::MakeParked(const engine::TemplateRef& prefab, engine::Vec3 parking, const char* what,
                                const char* without) {
  engine::Engine& engine = engine::Engine::Current();
  engine::SceneObject* made = prefab.empty() ? nullptr : engine.Instantiate(prefab, parking);
  T* component = made ? made->GetComponent<T>() : nullptr;
  if (!component) {
    engine::log::Error("barrel \"{}\": {} template \"{}\" {}; it will blow without {}", object().name(), what,
                       prefab.name, made ? "lacks its component" : "could not be made", without);
    if (made) engine.Destroy(made);
  }
  return component;
}

void BarrelController::Explode(engine::SceneObject* /*explosionObj*/) {
  if (_isDying || !LevelController::levelController) return;
  // Set before the blast goes off, so a further Explode on this barrel returns at the check above.
  _isDying = true;
  _rigidBody.With([](engine::Rigidbody2D& body) { body.SetBodyType(engine::RigidbodyType2D::Kinematic); });
  _collider.With([](engine::Collider& c) { c.SetEnabled(false); });
  const engine::Vec3 here = transform().position();

  // The With blocks cover a blast or fire that could not be prepared: the barrel still throws its
  // pieces and is removed.
  explosionController.With([here](ExplosionController& blast) {
    blast.transform().SetPosition(here);
    blast.object().SetActive(true);
    blast.Blow();
  });
  fireController.With([here](FireController& fire) {
    fire.object().SetActive(true);
    fire.StartFire();
    fire.AjustFireWithCoords(here);
  });

  // Blown within its first frames, the barrel may not have made every piece yet.
  StopRoutine("PreparePieces");
  // If slots 0 to 2 of 8 are filled, this makes 3 to 7 now, in a single frame.
  for (size_t i = 0; i < piecesToPrepare_; ++i)
    PreparePiece(i);
  StartRoutine(ThrowPieces(), "ThrowPieces");

  // The object has to outlive the blow because ThrowPieces runs on it; only the rig is hidden at
  // once.
  CallLater("DestroyMovieClip", kRemoveAfterBlow, [this] { DestroyMovieClip(); });
  if (engine::Transform* rig = GetMainChild()) rig->object().SetActive(false);
}

engine::Routine BarrelController::ThrowPieces() {
  // The loop holds iterators into piecesReady across frames, so the vector must not be resized
  // while this runs.
  for (const auto& ref : piecesReady) {
    if (PieceController* piece = ref.get()) {
      piece->transform().SetPosition(transform().position() + piece->prebakedDeltaPosition);
      piece->object().SetActive(true);
      piece->LivePiece();
      piece->rb.With([piece](engine::Rigidbody2D& body) {
        body.AddImpulse(piece->preBakedVectorOfForce);
        body.AddAngularImpulse(piece->prebakedTorque);
      });
    }
    // Waits after an empty slot too, so the throw takes one frame per slot.
    co_await engine::NextFrame{};
  }
}

}  // namespace game
