/*
 * Implements what level actors share: finding the rig child, building explosion points, counting
 * lives and cleaning up joints. InitMainChild sets up the child and the points together, and
 * DecreaseLive and DestroyMovieClip call the virtual hooks that derived kinds override.
 */
#include "game/actors/base_actor.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders.h"

namespace game {

void BaseActor::Explode(engine::SceneObject*) {}
void BaseActor::DecreaseLiveMovieClip() {}
void BaseActor::NoLives() {}
void BaseActor::DestroyMovieClipActor() {}

// Children are tried in order and the first match wins, so sibling order matters when several
// names fit.
engine::SceneObject* BaseActor::FindMainChild(const engine::SceneObject& actor) {
  for (engine::SceneObject* child : actor.children()) {
    // "barrel (3)" finds its child "barrel": the child's name occurs in the actor's, not the other way round.
    if (actor.name().find(child->name()) != std::string::npos) return child;
  }
  return nullptr;
}

void BaseActor::InitMainChild() {
  mainChild = FindMainChild(object());
  InitExplosionsPoints();
}

void BaseActor::InitExplosionsPoints() {
  _pointsForExplosion.clear();
  if (hardCheckWithExplosion) {
    // Around the actor's origin: the collider's offset is left out on purpose, as the levels were made that way.
    if (auto* box = object().GetComponent<engine::BoxCollider2D>()) {
      // Half the size gives the corners: a 2 by 1 box yields x of -1 and 1, y of -0.5 and 0.5.
      const engine::Vec2 h = box->size() * 0.5f;
      _pointsForExplosion.insert(_pointsForExplosion.end(),
                                 {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}});
    } else if (auto* circle = object().GetComponent<engine::CircleCollider2D>()) {
      const float r = circle->radius();
      _pointsForExplosion.insert(_pointsForExplosion.end(), {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}});
    } else if (object().GetComponent<engine::Collider>()) {
      _pointsForExplosion.push_back({0, 0, 0});
    }
  }
  // The origin is added whatever the flag says, so the list is never empty.
  _pointsForExplosion.push_back({0, 0, 0});
}

engine::Transform* BaseActor::GetMainChild() const {
  engine::SceneObject* child = mainChild.get();
  return child ? &child->transform() : nullptr;
}

void BaseActor::RestoreIsKinematicOption(engine::Rigidbody2D* pRb) const {
  if (!pRb || noNeedRestoreKinematicOption) return;
  pRb->SetBodyType(storedIsKinematicOption ? engine::RigidbodyType2D::Kinematic : engine::RigidbodyType2D::Dynamic);
}

void BaseActor::AddJoint(engine::Joint2D* joint) {
  _jointReferecncesList.emplace_back(joint);
}

// Does not look at canCountLives; that is left to the caller. From 100 lives, a loss of 30 leaves
// 70 and calls DecreaseLiveMovieClip, while a loss of 100 or more goes to NoLives.
void BaseActor::DecreaseLive(int decr) {
  if (!_canDecreaseLives) return;
  lives -= decr;
  if (lives > 0) {
    DecreaseLiveMovieClip();
    return;
  }
  // Cleared before NoLives, so a further loss of lives from inside it does nothing.
  _canDecreaseLives = false;
  NoLives();
}

void BaseActor::DestroyJointsReferences() {
  engine::Engine& engine = engine::Engine::Current();
  for (engine::Joint2D* joint : object().GetComponents<engine::Joint2D>())
    engine.Destroy(joint);
  // These joints sit on other objects, so destroying this actor's object would not remove them.
  for (const auto& joint : _jointReferecncesList) {
    if (engine::Joint2D* j = joint.get()) engine.Destroy(j);
  }
}

void BaseActor::DestroyMovieClip() {
  // The hook runs first, while the object and its children can still be used.
  DestroyMovieClipActor();
  engine::Engine::Current().Destroy(&object());
}

}  // namespace game
