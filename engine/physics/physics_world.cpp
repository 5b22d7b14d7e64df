#include "engine/physics/physics_world.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/project.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

using physics_detail::ColliderOf;
using physics_detail::FromB2;
using physics_detail::JointOf;
using physics_detail::ToB2;
namespace limits = physics_limits;

// ---------------------------------------------------------------------------------------------------------------
// Collision matrix

namespace {
constexpr int kMaxLayers = 32;  // a mask has 32 bits
}

CollisionMatrix::CollisionMatrix() : masks_(kMaxLayers, 0xFFFFFFFFu) {}

CollisionMatrix CollisionMatrix::Parse(const nlohmann::json& settings, const Project& project) {
  CollisionMatrix m;
  if (!settings.is_object() || !settings.contains("collisionMatrix")) return m;
  const auto& spec = settings["collisionMatrix"];
  auto fail = [](const std::string& what) { throw ContentError("project.json: \"collisionMatrix\": " + what); };
  if (!spec.is_object()) fail("expected an object mapping a layer name to the layers it does not collide with");
  auto layerOf = [&](const std::string& name) {
    int i = project.LayerIndex(name);
    if (i < 0) fail("unknown layer \"" + name + "\" (not in \"layers\")");
    if (i >= kMaxLayers) fail("layer \"" + name + "\" is beyond the 32 layers a mask can name");
    return i;
  };
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    int a = layerOf(it.key());
    if (!it.value().is_array()) fail("\"" + it.key() + "\": expected a list of layer names");
    for (const auto& other : it.value()) {
      if (!other.is_string()) fail("\"" + it.key() + "\": expected a list of layer names");
      m.Set(a, layerOf(other.get<std::string>()), false);
    }
  }
  return m;
}

bool CollisionMatrix::Collide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return true;
  return (masks_[static_cast<size_t>(a)] >> b) & 1u;
}

void CollisionMatrix::Set(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  auto set = [collide](uint32_t& mask, int bit) {
    if (collide) {
      mask |= 1u << bit;
    } else {
      mask &= ~(1u << bit);
    }
  };
  set(masks_[static_cast<size_t>(a)], b);
  set(masks_[static_cast<size_t>(b)], a);
}

// ---------------------------------------------------------------------------------------------------------------
// The Box2D side: the world and its listeners. They only record; the world is locked while they run.

namespace {

struct Report {
  enum class Kind { CollisionEnter, TriggerEnter, TriggerExit };
  Kind kind;
  uint64_t key;  // the pair's creation numbers, lower one in the high half: the delivery order
  Ref<Collider> first, second;
  Vec2 firstVelocity, secondVelocity;
  uint32_t arrival = 0;  // within a pair, the order they happened in
};

// A pair of colliders may touch through several fixtures (polygon pieces); they are counted so that the pair
// reports one enter when the first starts touching and one exit when the last stops. Creation numbers beyond
// 2^32 would share keys, which no run comes near.
uint64_t PairKey(uint64_t low, uint64_t high) {
  return (low << 32) | (high & 0xFFFFFFFFu);
}

// Queries see live colliders on the layers of the mask (the object's layer as it is now).
bool Usable(const Collider* c, uint32_t mask) {
  if (!c || !c->alive()) return false;
  const int layer = c->object().layer();
  return layer >= 0 && layer < kMaxLayers && ((mask >> layer) & 1u);
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
  struct PairState {
    uint64_t key = 0;
    int touching = 0;
    bool trigger = false;
  };
  static bool KeyBelow(const PairState& p, uint64_t key) { return p.key < key; }
  // The pair's state, made when it first touches. A sorted list rather than a hash map: a pile has a few
  // hundred touching pairs, and a map would allocate a node for every contact that begins.
  PairState& Pair(uint64_t key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, KeyBelow);
    if (it == pairs.end() || it->key != key) it = pairs.insert(it, PairState{key, 0, false});
    return *it;
  }

  explicit Impl(PhysicsWorld& o) : owner(o) {}

  void Make(Vec2 gravity) {
    world.reset();
    world = std::make_unique<b2World>(ToB2(gravity));
    world->SetContactListener(this);
    world->SetContactFilter(this);
    world->SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = world->CreateBody(&def);
    pairs.clear();
    reports.clear();
  }

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    Vec2 va = FromB2(fa->GetBody()->GetLinearVelocity());
    Vec2 vb = FromB2(fb->GetBody()->GetLinearVelocity());
    if (a->creationOrder() > b->creationOrder()) {
      std::swap(a, b);
      std::swap(va, vb);
    }
    const uint64_t key = PairKey(a->creationOrder(), b->creationOrder());
    PairState& state = Pair(key);
    if (state.touching++ > 0) return;
    state.trigger = fa->IsSensor() || fb->IsSensor();
    reports.push_back({state.trigger ? Report::Kind::TriggerEnter : Report::Kind::CollisionEnter, key, a, b, va, vb});
  }

  void EndContact(b2Contact* contact) override {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    if (a->creationOrder() > b->creationOrder()) std::swap(a, b);
    const uint64_t key = PairKey(a->creationOrder(), b->creationOrder());
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, KeyBelow);
    if (it == pairs.end() || it->key != key || --it->touching > 0) return;
    if (it->trigger) reports.push_back({Report::Kind::TriggerExit, key, a, b, {}, {}});
    pairs.erase(it);
  }

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider* a = ColliderOf(fa);
    const Collider* b = ColliderOf(fb);
    if (!a || !b) return true;
    return owner.matrix_.Collide(a->layer_, b->layer_);
  }

  void SayGoodbye(b2Joint* joint) override {
    if (Joint2D* j = JointOf(joint)) j->BodyGone();
  }
  void SayGoodbye(b2Fixture* fixture) override {
    // Colliders take their fixtures off before a body goes; this only guards against a stale pointer if one
    // is ever left behind.
    if (Collider* c = ColliderOf(fixture)) std::erase(c->fixtures_, fixture);
  }

  PhysicsWorld& owner;
  std::unique_ptr<b2World> world;
  b2Body* ground = nullptr;
  std::vector<PairState> pairs;  // by key
  std::vector<Report> reports;
  // The batch being delivered and the receivers of one object, kept between steps so that a step with reports
  // allocates nothing once they have grown.
  std::vector<Report> delivering;
  std::vector<Ref<Component>> receivers;
};

// ---------------------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const Project& project)
    : matrix_(CollisionMatrix::Parse(project.settings(), project)), impl_(std::make_unique<Impl>(*this)) {
  impl_->Make(kDefaultGravity);
}

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Engine::Current().project()) {}

PhysicsWorld::~PhysicsWorld() {
  // The components outlive us by a little (the world frees them after the subsystems): make them forget
  // Box2D.
  for (Joint2D* j : liveJoints_)
    j->Unbind();
  for (Collider* c : liveColliders_)
    c->Unbind();
  for (Rigidbody2D* rb : bodies_)
    rb->Unbind();
  for (Rigidbody2D* rb : bodies_)
    rb->world_ = nullptr;
  for (Collider* c : liveColliders_)
    c->world_ = nullptr;
  for (Joint2D* j : liveJoints_)
    j->world_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Find() {
  return Engine::exists() ? Engine::Current().Get<PhysicsWorld>() : nullptr;
}

b2World& PhysicsWorld::box2d() const {
  return *impl_->world;
}
b2Body* PhysicsWorld::ground() const {
  return impl_->ground;
}

Vec2 PhysicsWorld::gravity() const {
  return FromB2(impl_->world->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!limits::Finite(gravity)) {
    log::WarnOnce("PhysicsWorld::SetGravity: refused a value that is not a finite number");
    return;
  }
  impl_->world->SetGravity(ToB2(limits::Clamp(gravity)));
  for (Rigidbody2D* rb : liveBodies_)
    rb->WakeUp();
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  matrix_.Set(layerA, layerB, collide);
  // Pairs already touching are filtered again at the next step.
  for (Collider* c : liveColliders_) {
    for (b2Fixture* f : c->fixtures_)
      f->Refilter();
  }
}

namespace {
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
template <class T>
void Add(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

void PhysicsWorld::BodyAwake(Rigidbody2D& body, bool registered) {
  if (registered) {
    Add(bodies_, &body);
  } else {
    Remove(bodies_, &body);
  }
}
void PhysicsWorld::BodyLive(Rigidbody2D& body, bool live) {
  if (live) {
    Add(liveBodies_, &body);
  } else {
    Remove(liveBodies_, &body);
  }
}
void PhysicsWorld::ColliderLive(Collider& collider, bool live) {
  if (live) {
    Add(liveColliders_, &collider);
  } else {
    Remove(liveColliders_, &collider);
  }
}
void PhysicsWorld::JointLive(Joint2D& joint, bool live) {
  if (live) {
    Add(liveJoints_, &joint);
  } else {
    Remove(liveJoints_, &joint);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::FixedStep(double seconds) {
  if (!(seconds > 0)) return;
  stepSeconds_ = static_cast<float>(seconds);
  PushTransforms();
  impl_->world->Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
  PullBodies();
  DeliverReports();
}

void PhysicsWorld::PushTransforms() {
  // Things destroyed since the last step (by a report handler or a FixedUpdate) leave now: their OnDestroy
  // comes at the end of the frame, after steps they must not take part in. Bodies first, so that a destroyed
  // body hands its colliders on before the colliders are looked at.
  for (size_t i = 0; i < liveBodies_.size();) {
    Rigidbody2D* rb = liveBodies_[i];
    if (!rb->alive()) {
      rb->ReleaseBody();  // takes it off liveBodies_
      continue;
    }
    rb->PushPose();
    ++i;
  }
  for (size_t i = 0; i < liveColliders_.size();) {
    Collider* c = liveColliders_[i];
    if (!c->alive()) {
      c->Detach();
      c->isLive_ = false;
      liveColliders_.erase(liveColliders_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    c->Refresh();
    ++i;
  }
  for (size_t i = 0; i < liveJoints_.size();) {
    Joint2D* j = liveJoints_[i];
    if (!j->alive()) {
      j->DestroyJoint();
      j->registered_ = false;
      liveJoints_.erase(liveJoints_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!j->joint_ && !j->broken_) j->TryCreate();
    ++i;
  }
}

void PhysicsWorld::PullBodies() {
  for (Rigidbody2D* rb : liveBodies_) {
    rb->PullPose();
    rb->FinishMove();
  }
}

namespace {

// Calls f on every live component of the object, while f returns true. The components are taken as Refs
// first: a handler may add, remove or destroy components (its own object's included) under the calls.
template <class F>
bool SendTo(SceneObject* object, std::vector<Ref<Component>>& receivers, F&& f) {
  if (!object || !object->alive() || !object->activeInHierarchy()) return true;
  receivers.clear();
  for (const auto& c : object->components())
    receivers.emplace_back(c.get());
  for (const auto& ref : receivers) {
    Component* c = ref.get();
    if (c && !f(*c)) return false;
  }
  return true;
}

// The collider's object, then its body's object when that is another one (an ancestor).
template <class F>
void SendToSide(Collider& c, std::vector<Ref<Component>>& receivers, F&& f) {
  Ref<SceneObject> own(&c.object());
  Rigidbody2D* rb = c.attachedRigidbody();
  Ref<SceneObject> bodyObject(rb && &rb->object() != &c.object() ? &rb->object() : nullptr);
  if (!SendTo(own.get(), receivers, f)) return;
  SendTo(bodyObject.get(), receivers, f);
}

}  // namespace

void PhysicsWorld::DeliverReports() {
  if (impl_->reports.empty()) return;
  // Reports raised while these are delivered (a handler disabling a trigger) wait for the next step.
  std::vector<Report>& batch = impl_->delivering;
  batch.swap(impl_->reports);
  for (size_t i = 0; i < batch.size(); ++i)
    batch[i].arrival = static_cast<uint32_t>(i);
  // By pair, then by arrival: a plain sort on both keys, as std::stable_sort would take a buffer every step.
  std::sort(batch.begin(), batch.end(),
            [](const Report& x, const Report& y) { return x.key != y.key ? x.key < y.key : x.arrival < y.arrival; });
  std::vector<Ref<Component>>& receivers = impl_->receivers;
  for (const Report& r : batch) {
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? r.first : r.second;
      const Ref<Collider>& other = side == 0 ? r.second : r.first;
      Collider* me = self.get();
      if (!me || !other) break;
      switch (r.kind) {
        case Report::Kind::CollisionEnter: {
          Collision collision;
          collision.collider = other;
          collision.rigidbody = other->attachedRigidbody();
          collision.thisCollider = self;
          collision.relativeVelocity =
              side == 0 ? r.secondVelocity - r.firstVelocity : r.firstVelocity - r.secondVelocity;
          SendToSide(*me, receivers, [&](Component& c) {
            if (!other) return false;
            c.OnCollisionEnter(collision);
            return true;
          });
          break;
        }
        case Report::Kind::TriggerEnter:
        case Report::Kind::TriggerExit: {
          void (Component::*handler)(Collider&) =
              r.kind == Report::Kind::TriggerEnter ? &Component::OnTriggerEnter : &Component::OnTriggerExit;
          SendToSide(*me, receivers, [&](Component& c) {
            Collider* o = other.get();
            if (!o) return false;
            (c.*handler)(*o);
            return true;
          });
          break;
        }
      }
    }
  }
  batch.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes

void PhysicsWorld::SceneLoaded(const nlohmann::json& settings) {
  Vec2 g = kDefaultGravity;
  if (settings.is_object() && settings.contains("gravity")) {
    const auto& spec = settings["gravity"];
    if (spec.is_array() && spec.size() == 2 && spec[0].is_number() && spec[1].is_number() &&
        limits::Finite(Vec2{spec[0].get<float>(), spec[1].get<float>()})) {
      g = {spec[0].get<float>(), spec[1].get<float>()};
    } else {
      log::Error("scene settings: \"gravity\" must be [x, y] with two finite numbers; using (0, -9.81)");
    }
  }
  Rebuild(g);
}

void PhysicsWorld::Rebuild(Vec2 gravity) {
  // What is left at a scene load is persistent; the new scene's objects have not woken yet.
  for (Joint2D* j : liveJoints_)
    j->Unbind();
  for (Collider* c : liveColliders_)
    c->Unbind();
  for (Rigidbody2D* rb : bodies_)
    rb->Unbind();
  impl_->Make(gravity);
  for (Rigidbody2D* rb : bodies_)
    rb->CreateBody();
  for (Collider* c : liveColliders_)
    c->Attach();
  for (Joint2D* j : liveJoints_)
    j->TryCreate();
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

namespace {

template <class F>
class QueryCallback final : public b2QueryCallback {
 public:
  explicit QueryCallback(F f) : f_(std::move(f)) {}
  bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

 private:
  F f_;
};

template <class F>
class RayCallback final : public b2RayCastCallback {
 public:
  explicit RayCallback(F f) : f_(std::move(f)) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return f_(fixture, point, normal, fraction);
  }

 private:
  F f_;
};

void SortByCreation(std::vector<Collider*>& list) {
  std::sort(list.begin(), list.end(),
            [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

// A usable cast: a finite origin, a direction with a length, and a length cut to the cast limit.
bool PrepareCast(Vec2 origin, Vec2 direction, float distance, Vec2& unit, float& length) {
  if (!limits::Finite(origin) || !limits::Finite(direction) || std::isnan(distance)) return false;
  float len = direction.length();
  if (!(len > 0.0f) || !std::isfinite(len)) return false;
  unit = direction * (1.0f / len);
  length = std::min(distance, limits::kMaxCastDistance);
  return length > 0.0f;
}

b2AABB Box(Vec2 lo, Vec2 hi) {
  b2AABB box;
  box.lowerBound = ToB2(lo);
  box.upperBound = ToB2(hi);
  return box;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t mask) const {
  std::vector<Collider*> found;
  if (!limits::Finite(center) || !limits::Finite(radius) || radius < 0) return found;
  radius = std::min(radius, limits::kMaxCastDistance);
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  b2Transform identity;
  identity.SetIdentity();
  QueryCallback cb([&](b2Fixture* f) {
    Collider* c = ColliderOf(f);
    if (!Usable(c, mask)) return true;
    const b2Shape* shape = f->GetShape();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      if (b2TestOverlap(&circle, 0, shape, child, identity, f->GetBody()->GetTransform())) {
        found.push_back(c);
        break;
      }
    }
    return true;
  });
  impl_->world->QueryAABB(&cb, Box(center - Vec2{radius, radius}, center + Vec2{radius, radius}));
  SortByCreation(found);
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t mask) const {
  std::vector<Collider*> found;
  if (!limits::Finite(point)) return found;
  QueryCallback cb([&](b2Fixture* f) {
    Collider* c = ColliderOf(f);
    if (Usable(c, mask) && physics_detail::FixtureContains(f, point)) found.push_back(c);
    return true;
  });
  const Vec2 e{b2_epsilon, b2_epsilon};
  impl_->world->QueryAABB(&cb, Box(point - e, point + e));
  SortByCreation(found);
  return found;
}

namespace {

// Each collider's nearest hit along the ray, in creation order; colliders the ray starts in are left out.
std::vector<RaycastHit2D> CastRay(b2World& world, Vec2 origin, Vec2 unit, float length, uint32_t mask) {
  std::vector<RaycastHit2D> hits;
  const b2Vec2 from = ToB2(origin), to = ToB2(origin + unit * length);
  // A length too short to move a point that far out (1e-9 at 1e3) leaves no ray, which Box2D asserts on.
  if (from == to) return hits;
  RayCallback cb([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
    Collider* c = ColliderOf(f);
    if (!Usable(c, mask)) return -1.0f;
    hits.push_back({c, FromB2(point), FromB2(normal), fraction * length, fraction});
    return 1.0f;
  });
  world.RayCast(&cb, from, to);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.collider->creationOrder() != b.collider->creationOrder()) {
      return a.collider->creationOrder() < b.collider->creationOrder();
    }
    return a.distance < b.distance;
  });
  std::vector<RaycastHit2D> out;
  for (size_t i = 0; i < hits.size(); ++i) {
    if (i > 0 && hits[i].collider == hits[i - 1].collider) continue;  // a farther piece of the same collider
    // Box2D already skips the piece the ray starts in; a polygon cut into pieces may have others ahead.
    if (hits[i].collider->OverlapPoint(origin)) continue;
    out.push_back(hits[i]);
  }
  return out;
}

std::optional<RaycastHit2D> Nearest(const std::vector<RaycastHit2D>& hits) {
  const RaycastHit2D* best = nullptr;
  for (const auto& h : hits) {
    if (!best || h.distance < best->distance) best = &h;  // ties keep the earlier-made collider
  }
  if (!best) return std::nullopt;
  return *best;
}

}  // namespace

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) const {
  Vec2 unit;
  float length = 0;
  if (!PrepareCast(origin, direction, distance, unit, length)) return std::nullopt;
  return Nearest(CastRay(*impl_->world, origin, unit, length, mask));
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask) const {
  Vec2 unit;
  float length = 0;
  if (!PrepareCast(origin, direction, distance, unit, length)) return {};
  return CastRay(*impl_->world, origin, unit, length, mask);
}

std::optional<RaycastHit2D> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                     uint32_t mask) const {
  Vec2 unit;
  float length = 0;
  if (!PrepareCast(origin, direction, distance, unit, length) || !limits::Finite(radius) || radius <= 0) {
    return std::nullopt;
  }
  radius = std::min(radius, limits::kMaxCastDistance);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform start;
  start.Set(ToB2(origin), 0.0f);
  const Vec2 end = origin + unit * length;
  const Vec2 lo{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  const Vec2 hi{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};

  std::vector<RaycastHit2D> hits;
  std::vector<const Collider*> startsInside;
  QueryCallback cb([&](b2Fixture* f) {
    Collider* c = ColliderOf(f);
    if (!Usable(c, mask)) return true;
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      if (b2TestOverlap(&circle, 0, shape, child, start, xf)) {
        startsInside.push_back(c);
        continue;
      }
      // Long casts lose precision in the solver's iterations; no piece needs more than reaching past its box.
      b2AABB box;
      shape->ComputeAABB(&box, xf, child);
      const Vec2 far{std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x)),
                     std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y))};
      const float reach = std::min(length, far.length() + radius);
      b2ShapeCastInput in;
      in.proxyA.Set(shape, child);
      in.transformA = xf;
      in.proxyB.Set(&circle, 0);
      in.transformB = start;
      in.translationB = ToB2(unit * reach);
      b2ShapeCastOutput out;
      if (b2ShapeCast(&out, &in)) {
        const float d = out.lambda * reach;
        hits.push_back({c, FromB2(out.point), FromB2(out.normal), d, d / length});
      }
    }
    return true;
  });
  impl_->world->QueryAABB(&cb, Box(lo, hi));
  std::erase_if(hits, [&](const RaycastHit2D& h) {
    return std::find(startsInside.begin(), startsInside.end(), h.collider) != startsInside.end();
  });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.collider->creationOrder() < b.collider->creationOrder();
  });
  return Nearest(hits);
}

// ---------------------------------------------------------------------------------------------------------------

bool physics_detail::FixtureContains(b2Fixture* fixture, Vec2 point) {
  b2CircleShape dot;  // radius 0: a point
  dot.m_p = ToB2(point);
  b2Transform identity;
  identity.SetIdentity();
  const b2Shape* shape = fixture->GetShape();
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  for (int32 child = 0; child < shape->GetChildCount(); ++child) {
    if (b2TestOverlap(&dot, 0, shape, child, identity, xf)) return true;
  }
  return false;
}

void physics_detail::WakeAround(b2World& world, b2Body* body) {
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
    ce->other->SetAwake(true);
  QueryCallback cb([body](b2Fixture* f) {
    b2Body* other = f->GetBody();
    if (other != body && other->GetType() == b2_dynamicBody && !other->IsAwake()) other->SetAwake(true);
    return true;
  });
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
      world.QueryAABB(&cb, box);
    }
  }
}

}  // namespace engine
