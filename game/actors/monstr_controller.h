#pragma once
// A monster: the target of every level. While alive it idles now and then, gets scared by bombs and blades that come
// near, and turns its picture upright when its body comes to rest tilted. It dies once, in one of four ways: by an
// explosion, a fall or lost lives (after 0.05-0.1 s: blood, flying pieces, the death clip and a cry), by something
// sharp (the same after a short delay, leaving blood on the blade), in a grinding mechanism (gone at once), or by
// falling out of the level (gone at once). Every death posts "MONSTER_DEAD_NOTIFY" with the monster's object, once.
//
// Init prepares everything a death shows (the blood splash and the pieces, parked out of view and inactive), so a
// death creates nothing; a monster box calls Init itself for the monsters it hides and MakeLive when it opens, any
// other monster does both before its first frame. Never reset _isDying: every death entry relies on it to run once.
// The repeating checks keep running while the monster dies and then do nothing.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"
#include "game/actors/blood_controller.h"
#include "game/actors/jk_anim.h"
#include "game/actors/piece_controller.h"
#include "game/clips/movie_clip_base.h"

namespace engine {
class Collider;
}

namespace game {

class MonstrController : public MovieClipBase {
 public:
  static int order;  // running base of the monsters' clip orders; -30000 when a level starts, +100 per monster

  // Where the prepared blood and pieces wait, out of every level's view.
  static constexpr engine::Vec3 kBloodParking{50, 50, 0};
  static constexpr engine::Vec3 kPiecesParking{50, 60, 0};
  // Below this world height the periodic check kills the monster as if exploded.
  static constexpr float kFallDeathY = -10;
  // Body and blade speeds above this scare a monster.
  static constexpr float kDangerSpeed = 0.2f;

  float yForDie = -20;
  float freqCheckingBomb = 0.4f;
  float radiusBombTrigger = 2.1f;
  float delayBeforeSharpKill = 0.07f;
  float delayBeforeBlood = 0.05f;
  std::vector<engine::TemplateRef> bloodPrefabs;
  std::vector<engine::AssetPath> deathSounds2;
  engine::AssetPath scareSound;
  std::vector<engine::AssetPath> actionClips;  // the sound of the idle named at the same index of actionNames
  std::vector<std::string> actionNames;
  engine::Ref<engine::AudioSource> actionMonsterAS;
  // Preview mode (testAnim): the idles are shown in turn, or only onlyThisAnimation when it is set.
  std::string onlyThisAnimation;
  int timesForThisAnimation = 1;
  bool testAnim = false;
  bool scaleWhenTestAnim = false;
  int _testPointerIdle = 0;
  bool canScream = true;
  bool canIdleSound = true;
  bool canDeathSound = true;
  bool canAnimateWhenNotSleeping = false;
  std::vector<engine::TemplateRef> pieces;  // at least 3

  bool _isScare = false;
  float _oldScale = 1;
  bool isRotating = false;
  float randomDeltaTimeForCheckBomb = 0;
  std::vector<JKAnim> _idleAnimations{{"idle", 3},    {"wink", 2},  {"action1", 1},
                                      {"action2", 1}, {"laugh", 2}, {"jump", 3}};
  engine::Ref<BloodController> bloodController;
  bool inited = false;
  std::vector<engine::Ref<PieceController>> piecesControllers;

  void Init();
  void MakeLive();
  void Scare();
  void KillWithSharp();
  void MonstrInMechanism();
  bool IsDying() const { return _isDying; }

  // Dies (the cause is not used).
  void Explode(engine::SceneObject* cause) override;
  void NoLives() override { Explode(nullptr); }
  void DecreaseLiveMovieClip() override { Scare(); }

  // Reached by name as delayed and repeating calls, and as clip and tween callbacks.
  void CheckBomb();
  void PlayIdle();
  void CheckMonsterRoutines();
  void KillWithSharpAfterDelay();
  void DedMonsterDead();
  void DeathAfterRandomDelay();
  void EndScare() { _isScare = false; }
  void PlayActionSound();
  void _testActionAfter();
  void DestroyMonsterAfterPause();
  void UpdateMonsterRotating();
  void CompleteRotatingMonster() { isRotating = false; }

  void Start() override;
  void Update() override;

 private:
  void PrepareBlood();
  void PreparePieces();
  // What every death entry does first: dying from now on, no scare, no idle, no turning upright.
  void BeginDying();
  void StopRotating();
  void RemoveBody();
  void SplashBlood();
  engine::Routine SpreadPieces();
  bool IsDanger(const engine::Collider& collider) const;
  bool BodyAwake() const;
  // Posts "MONSTER_DEAD_NOTIFY" unless this monster has done so already.
  void PostDeath();

  // The level counts each monster once: a monster already counted that then falls out of the level is removed
  // without a second post.
  bool deathPosted_ = false;
};

}  // namespace game
