#pragma once
// A monster box: a crate that hides monsters until it is broken open. Its child "pieces" holds the box's debris,
// placed where each piece sits in the intact box; its child "mnstrs" holds empty markers named after monster
// templates, where those monsters sit. Before its first frame the box makes the monsters (prepared and hidden, as
// children of the box) and readies the pieces; whatever would kill a monster opens the box instead, once: the
// picture goes, the pieces and the monsters are handed to the box's parent and thrown out one per frame, the
// monsters alive with monstersLives lives, and the emptied box removes itself 2 s later.
//
// The box never reports a death: the level counts four monsters per box and its monsters report their own. Outside
// a level (no level controller) it never opens.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/field_types.h"
#include "game/actors/monstr_controller.h"
#include "game/actors/piece_controller.h"
#include "game/clips/static_movie_clip.h"

namespace game {

class MonsterBoxController : public StaticMovieClip {
 public:
  static constexpr const char* kPiecesChild = "pieces";
  static constexpr const char* kMonstersChild = "mnstrs";
  // Below this world height the periodic check opens the box.
  static constexpr float kFallOpenY = -10;
  static constexpr float kRemoveAfterOpening = 2;

  float pushPiecesForce = 3.5f;
  float pushMonstersForce = 0.5f;
  int monstersLives = 35;
  engine::Ref<engine::AudioSource> crackSound;
  engine::Ref<engine::SpriteRenderer> monsterBoxImage;
  float yForDie = -20;
  float delayBeforeSharpKill = 0;  // given to each released monster
  std::vector<engine::TemplateRef> monstersPrefabs;

  std::vector<engine::Ref<PieceController>> _pieceControllers;      // the pieces under "pieces", in child order
  std::vector<engine::Ref<MonstrController>> _monstersControllers;  // in marker order
  bool _isDead = false;
  engine::Ref<engine::SceneObject> tempPieceT;  // the "pieces" child

  void KillWithSharp() { Explode(&object()); }
  // Opens the box (the cause is not used).
  void Explode(engine::SceneObject* cause) override;
  void NoLives() override { Explode(nullptr); }
  void CheckBoxRoutines();
  void DestroyMonsterBoxAfterPause();

  void Start() override;
  void Update() override;

 private:
  void PrepareMonsters();
  // Readies the piece under "pieces" at that index, unless it is ready.
  void PreparePiece(size_t index);
  engine::Routine PreparePieces();
  engine::Routine ThrowPieces();
  engine::Routine ThrowMonsters();
};

}  // namespace game
