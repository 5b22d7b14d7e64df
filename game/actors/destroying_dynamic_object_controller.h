#pragma once
// A breakable object of a level (a glass pane, a crate): hard contacts, fire and explosions show one more crack
// stage each, and the last stage, a very hard contact, a heavy actor, a sharp one or an explosion breaks it into
// the pieces of its "pieces" child, which fly away from whatever broke it. Objects tagged "Glass" are these.
//
// Its clip's "onlyOneAnimation" holds the crack stages, frame 0 intact: N frames show stages 1 to N - 1 and the
// N-th crack breaks the object. Stages never go back. A break may be scheduled (delayBeforeBrokeFromHit after a
// breaking contact); while it is pending, contacts are ignored and nothing else breaks the object, but cracks
// added meanwhile are still shown: the object breaks once. Nothing breaks outside a level (no level controller).
//
// Never break it by destroying it: the pieces live under the rig's parent after the break and need the owner's
// throw; the object removes itself 4 seconds after.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"
#include "game/clips/movie_clip_base.h"

namespace engine {
struct Collision;
}

namespace game {

class PieceController;

class DestroyingDynamicObjectController : public MovieClipBase {
 public:
  float sensitivity = 300;   // relative contact speed above which a contact cracks the object
  float sensitivity2 = 500;  // ... and above which it breaks it
  float pushPiecesForce = 3.5f;
  bool piecesRandomDirection = false;  // throw pieces upwards at random instead of away from the cause
  bool canCrackFromHit = true;         // an explosion breaks it outright; clear: an explosion adds a stage
  bool breakFromSharp = false;         // touching a "Sharp" actor breaks it; sharp triggers then leave it alone
  float delayBeforeBrokeFromHit = 0.07f;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::AssetPath> crackSounds;
  std::vector<engine::AssetPath> breakSounds;
  std::vector<engine::Ref<PieceController>> _pieceControllers;  // in child order; missing until prepared
  bool skipFirstSharpHit = false;                               // the first sharp hit is absorbed
  bool canCrackSound = true;
  bool canBreakSound = true;
  bool _exploded = false;
  int _totalFrames = 0;
  int _currentFrame = 0;
  engine::Vec3 _explosionPosition;  // where the cause of the break was; the object's own centre until one is known
  bool _isDelayingBeforeBrokeFromHit = false;
  engine::Ref<engine::SceneObject> tempTR;  // the "pieces" child

  void Explode(engine::SceneObject* cause) override;
  // Fire: a stage from the object itself, so the pieces of a burnt-through object fly from its own centre.
  void DecreaseLiveMovieClip() override;
  // The sharp hit of rising stakes (spike triggers and heavy bodies apply the same steps themselves): nothing with
  // breakFromSharp, the first one absorbed with skipFirstSharpHit, else the object breaks at once.
  void InstantBreaking(engine::SceneObject* cause);

  // The delayed calls "_BrokeWithDelayFromHit" and "_DestroyObjectAfterPause".
  void BrokeWithDelayFromHit();
  void DestroyObjectAfterPause();

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine PreparePieces();
  void BrokeWithDelayFromCollider(const engine::SceneObject& cause);
  void CrackFromObject(engine::SceneObject* cause);
  void AddCheckFrames(engine::SceneObject* cause);
  void ExplodeWithPiece();
  void PlayRandom(const std::vector<engine::AssetPath>& sounds);
};

}  // namespace game
