#pragma once
// An explosive barrel: whatever explodes it (a blast, lost lives) makes it blow up like a bomb, throw its debris and
// leave a fire burning where it stood. Its blast hits the barrels it sees, so barrels set each other off in a chain;
// the fire stays after the barrel has gone.
//
// Everything the blow shows is made in advance and parked out of view, inactive: the explosion, the fire and the
// pieces (one per frame, so a level full of barrels does not make all its debris in one frame). A barrel blown
// before its pieces are all made makes the rest at once. It blows once (_isDying) and never outside a level.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"
#include "game/actors/piece_controller.h"
#include "game/clips/static_movie_clip.h"

namespace game {

class ExplosionController;
class FireController;

class BarrelController : public StaticMovieClip {
 public:
  static constexpr engine::Vec3 kPiecesParking{0, 50, 0};
  static constexpr engine::Vec3 kExplosionParking{0, 50, 0};
  static constexpr engine::Vec3 kFireParking{80, 50, 0};
  static constexpr int kMinPieces = 6;
  static constexpr float kRemoveAfterBlow = 5;

  float radiusExplosion = 1.5f;
  float pushPower = 200;
  int powerOfFire = 10;
  float freqOfCheckingWhoIsInFire = 1;
  engine::TemplateRef firePrefab;
  engine::TemplateRef explosionPrefab;
  engine::AssetPath explosionSound;         // the barrel's blast sounds through its explosion's own sounds
  std::vector<engine::TemplateRef> pieces;  // at least kMinPieces
  float firstTriggerRadius = 1;
  std::vector<engine::Ref<PieceController>> piecesReady;
  bool inited = false;
  engine::Ref<ExplosionController> explosionController;
  engine::Ref<FireController> fireController;

  void Explode(engine::SceneObject* explosionObj) override;
  void NoLives() override { Explode(nullptr); }

  void Start() override;

 private:
  // The piece of that entry of pieces, made, readied and parked; nothing when the template fails.
  void PreparePiece(size_t index);
  engine::Routine PreparePieces();
  engine::Routine ThrowPieces();
  void PrepareExplosion();
  void PrepareFire();
  // An instance of the template parked out of view, or nullptr (logged) when it fails or lacks T.
  template <class T>
  T* MakeParked(const engine::TemplateRef& prefab, engine::Vec3 parking, const char* what, const char* without);

  size_t piecesToPrepare_ = 0;
};

}  // namespace game
