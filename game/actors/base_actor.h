#pragma once
// The base of every level object with a body, an animation or a life of its own: monsters, boxes, bombs, barrels,
// glass, walls, hazards, mechanisms, blood, debris, bosses, decor.
//
// It finds the actor's main child (the child that carries its visible rig), keeps the points an explosion must see
// to hit it, counts the lives that fire wears down, remembers the joints on other bodies that hold it, and applies
// the body type the level asked for. Damage sources act on any actor through the four virtual operations without
// knowing its kind; the base versions do nothing.
//
// Never reset _isDying or _canDecreaseLives: each changes once in an actor's life, and NoLives relies on that to
// run at most once. The joint list only refers to joints that live on other objects; they may be gone by the time
// the actor dies, and are then skipped.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Joint2D;
class Rigidbody2D;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class BaseActor : public engine::Component {
 public:
  bool _isDying = false;       // a derived kind's death or break has begun; later requests are ignored
  bool canCountLives = false;  // fire takes lives from it
  int lives = 100;
  float friction = 0;  // of the material the clip base gives the collider
  float bounciness = 0;
  bool usePhysicsData = true;                 // give the collider a material made of the two above
  bool hardCheckWithExplosion = false;        // explosion points include the collider's extremes
  bool storedIsKinematicOption = false;       // the body starts kinematic (else dynamic)
  bool noNeedRestoreKinematicOption = false;  // a joint builder chose the body type: keep it
  bool isHeavy = false;                       // breakable objects it strikes break at once

  // Something destructive reached the actor: an explosion, a spike, a press, a mechanism, a weight, a monster, or
  // nothing when the actor destroys itself.
  virtual void Explode(engine::SceneObject* cause);
  // Lives went down and some are left.
  virtual void DecreaseLiveMovieClip();
  // Lives ran out; called at most once.
  virtual void NoLives();
  // Runs just before DestroyMovieClip removes the actor's object.
  virtual void DestroyMovieClipActor();

  // Finds the main child (the first child whose name occurs in the actor's own name), then the explosion points.
  void InitMainChild();
  // The child an actor object of this name plays as its rig, or nullptr ("barrel (3)" finds "barrel").
  static engine::SceneObject* FindMainChild(const engine::SceneObject& actor);
  void InitExplosionsPoints();
  engine::Transform* GetMainChild() const;
  const std::vector<engine::Vec3>& GetPointsForExplosion() const { return _pointsForExplosion; }

  // Sets the stored body type on the body, unless a joint builder chose it.
  void RestoreIsKinematicOption(engine::Rigidbody2D* pRb) const;
  // A joint on another body that holds this actor; it goes when the actor's body does.
  void AddJoint(engine::Joint2D* joint);
  void DecreaseLive(int decr);
  // Destroys the joints on this object and the listed ones that still exist; the list is kept.
  void DestroyJointsReferences();
  // DestroyMovieClipActor, then the actor's object with its children. Also the delayed call "DestroyMovieClip".
  void DestroyMovieClip();

  bool canDecreaseLives() const { return _canDecreaseLives; }
  const std::vector<engine::Ref<engine::Joint2D>>& jointReferences() const { return _jointReferecncesList; }

 private:
  engine::Ref<engine::SceneObject> mainChild;
  bool _canDecreaseLives = true;
  std::vector<engine::Ref<engine::Joint2D>> _jointReferecncesList;
  std::vector<engine::Vec3> _pointsForExplosion;
};

}  // namespace game
