#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_decomposition.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/component_registry.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kRadToDeg;
using physics_detail::ObjectPath;
using physics_detail::ToB2;
namespace limits = physics_limits;

namespace {

bool Refuse(const char* setter) {
  log::WarnOnce(std::string("Collider::") + setter + ": refused a value that is not a finite number");
  return true;
}

// Box2D quietly replaces a polygon it cannot use (points closer than half a slop merged, fewer than three
// left, or all in a line) with a 2 x 2 box. A piece squashed that far by a scale is dropped instead.
bool UsablePolygon(const b2Vec2* points, int count) {
  const float weld = 0.5f * b2_linearSlop;
  std::vector<Vec2> unique;
  for (int i = 0; i < count; ++i) {
    const Vec2 p = FromB2(points[i]);
    if (!limits::Finite(p)) return false;
    bool seen = false;
    for (const Vec2& q : unique)
      seen = seen || (p - q).length() < weld;
    if (!seen) unique.push_back(p);
  }
  if (unique.size() < 3) return false;
  return ConvexHullArea(unique) > b2_linearSlop * b2_linearSlop;
}

struct BuiltShape {
  bool circle = true;
  b2CircleShape c;
  b2PolygonShape p;
  const b2Shape& shape() const {
    if (circle) return c;
    return p;
  }
};

// Box2D rounds every polygon with a skin of b2_polygonRadius outside its points, so a 1 x 1 box touched like
// a 1.02 x 1.02 one and every crate of a stack stood a skin higher than drawn. The points are pulled in by
// the skin so that the rounded surface lies on the outline as drawn (corners rounded by the skin). A piece
// too thin or too sharp to pull in keeps its points, and its skin: false then.
bool InsetBySkin(const b2Vec2* in, int count, b2Vec2* out) {
  const float skin = b2_polygonRadius;
  double twiceArea = 0;
  for (int i = 0; i < count; ++i) {
    const b2Vec2 a = in[i], b = in[(i + 1) % count];
    twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  const float turn = twiceArea < 0 ? -1.0f : 1.0f;  // a mirroring scale turns the points clockwise
  auto outward = [&](int i) {
    b2Vec2 e = in[(i + 1) % count] - in[i];
    const float len = e.Length();
    if (!(len > 0)) return b2Vec2(0, 0);
    return b2Vec2(turn * e.y / len, -turn * e.x / len);
  };
  for (int i = 0; i < count; ++i) {
    const b2Vec2 n0 = outward((i + count - 1) % count), n1 = outward(i);
    const float denom = 1.0f + b2Dot(n0, n1);
    // Beyond about 150 degrees of turn the corner moves in more than four skins: that tip keeps its point.
    if (!(denom > 0.125f)) return false;
    out[i] = in[i] - (skin / denom) * (n0 + n1);
  }
  for (int i = 0; i < count; ++i) {
    // An edge that turned round means the piece was thinner than two skins.
    const b2Vec2 before = in[(i + 1) % count] - in[i], after = out[(i + 1) % count] - out[i];
    if (b2Dot(before, before) > 0 && !(b2Dot(before, after) > 0)) return false;
  }
  return UsablePolygon(out, count);
}

// Area, centre and inertia about the centre of a convex polygon (density 1), in double: offsets far from the
// body's origin would otherwise leave nothing of the inertia after float rounding.
struct PieceMass {
  double mass = 0, x = 0, y = 0, inertia = 0;
};

PieceMass PolygonMass(const b2Vec2* points, int count) {
  // Sums about the points' mean stay small, and a symmetric piece (every box) gets its centre exactly where
  // it is drawn rather than a rounding away from it.
  double rx = 0, ry = 0;
  for (int i = 0; i < count; ++i) {
    rx += points[i].x;
    ry += points[i].y;
  }
  rx /= count;
  ry /= count;
  double area = 0, cx = 0, cy = 0, inertia = 0;
  for (int i = 0; i < count; ++i) {
    const double ax = points[i].x - rx, ay = points[i].y - ry;
    const double bx = points[(i + 1) % count].x - rx, by = points[(i + 1) % count].y - ry;
    const double cross = ax * by - bx * ay;
    area += 0.5 * cross;
    cx += (ax + bx) * cross;
    cy += (ay + by) * cross;
    inertia += cross * (ax * ax + ax * bx + bx * bx + ay * ay + ay * by + by * by);
  }
  PieceMass m;
  if (area == 0) return m;
  cx /= 6.0 * area;
  cy /= 6.0 * area;
  inertia /= 12.0;
  if (area < 0) {  // clockwise: both sums came out negative
    area = -area;
    inertia = -inertia;
  }
  m.mass = area;
  m.x = rx + cx;
  m.y = ry + cy;
  m.inertia = std::max(0.0, inertia - area * (cx * cx + cy * cy));
  return m;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Lifecycle

void Collider::Awake() {
  world_ = PhysicsWorld::Find();
  if (!world_) {
    log::WarnOnce("Collider: this run has no physics world; colliders touch nothing");
    return;
  }
  sequence_ = world_->NextColliderSequence();
  if (!limits::Finite(offset_)) {
    log::Error("{} on '{}': \"offset\" must be two finite numbers; using (0, 0)",
               type() ? type()->name() : "Collider", ObjectPath(object()));
    offset_ = {};
  }
  if (material_ && !(limits::Finite(material_->friction) && limits::Finite(material_->bounciness))) {
    log::Error("{} on '{}': the material's friction and bounciness must be finite numbers; using the defaults",
               type() ? type()->name() : "Collider", ObjectPath(object()));
    material_ = PhysicsMaterial2D{};
  }
}

void Collider::OnEnable() {
  if (!world_) return;
  isLive_ = true;
  world_->ColliderLive(*this, true);
  Attach();
}

void Collider::OnDisable() {
  if (!world_) return;
  Detach();
  isLive_ = false;
  world_->ColliderLive(*this, false);
}

void Collider::OnDestroy() {
  if (world_) Detach();
}

// ---------------------------------------------------------------------------------------------------------------
// Bodies and fixtures

void Collider::Attach() {
  if (!world_ || !isLive_ || attached_ || ownBody_) return;
  layer_ = object().layer();
  Rigidbody2D* rb = object().GetComponentInParent<Rigidbody2D>();
  if (rb) {
    // A body that has not woken yet (later in this scene's wake, say) takes the collider when it does.
    if (!rb->body_) return;
    attached_ = rb;
    rb->colliders_.push_back(this);
    RecordKey();
    BuildFixtures(rb->body_, false);
    return;
  }
  const Transform& t = transform();
  staticPose_ = {t.position().xy(), t.rotation()};
  b2BodyDef def;
  def.type = b2_staticBody;
  if (limits::Finite(staticPose_.position) && limits::Finite(staticPose_.rotation)) {
    def.position = ToB2(staticPose_.position);
    def.angle = staticPose_.rotation * kDegToRad;
  }
  ownBody_ = world_->box2d().CreateBody(&def);
  parentAtAttach_ = object().parent();
  RecordKey();
  BuildFixtures(ownBody_, false);
  physics_detail::WakeAround(world_->box2d(), ownBody_);
}

void Collider::Detach() {
  b2Body* body = attached_ ? attached_->body_ : ownBody_;
  if (body) {
    for (b2Fixture* f : fixtures_)
      body->DestroyFixture(f);  // touching pairs end here (trigger exits queue)
  }
  fixtures_.clear();
  massPieces_.clear();
  if (attached_) {
    std::erase(attached_->colliders_, this);
    attached_->ApplyMass();
    attached_ = nullptr;
  }
  if (ownBody_) {
    world_->box2d().DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
}

void Collider::Unbind() {
  fixtures_.clear();
  attached_ = nullptr;
  ownBody_ = nullptr;
}

bool Collider::FillKey(std::vector<float>& key) const {
  key.clear();
  const SceneObject* top = attached_ ? &attached_->object() : &object();
  for (const SceneObject* o = &object(); o != top; o = o->parent()) {
    if (!o) return false;
    const Transform& t = o->transform();
    key.insert(key.end(),
               {t.localPosition().x, t.localPosition().y, t.localRotation(), t.localScale().x, t.localScale().y});
  }
  const Vec3 s = top->transform().lossyScale();
  key.push_back(s.x);
  key.push_back(s.y);
  return true;
}

void Collider::RecordKey() {
  FillKey(key_);
}

bool Collider::KeyUnchanged() const {
  // FillKey's walk, compared as it goes: this runs for every collider before every step, mostly to find
  // nothing.
  size_t i = 0;
  auto same = [&](float v) { return i < key_.size() && key_[i++] == v; };
  const SceneObject* top = attached_ ? &attached_->object() : &object();
  for (const SceneObject* o = &object(); o != top; o = o->parent()) {
    if (!o) return false;
    const Transform& t = o->transform();
    if (!same(t.localPosition().x) || !same(t.localPosition().y) || !same(t.localRotation()) ||
        !same(t.localScale().x) || !same(t.localScale().y)) {
      return false;
    }
  }
  const Transform& t = top->transform();
  const Vec3 scale = top->parent() ? t.lossyScale() : t.localScale();
  return same(scale.x) && same(scale.y) && i == key_.size();
}

Affine2 Collider::BodyFrame() const {
  // The body's frame has no scale: the scale of the body's object and the local poses of the objects between
  // it and this one are baked into the shape.
  const SceneObject* top = attached_ ? &attached_->object() : &object();
  Affine2 chain;
  for (const SceneObject* o = &object(); o && o != top; o = o->parent()) {
    const Transform& t = o->transform();
    chain = Affine2::FromPose(t.localPosition().xy(), t.localRotation(), t.localScale().xy()) * chain;
  }
  const Vec3 s = top->transform().lossyScale();
  Affine2 scale;
  scale.a = s.x;
  scale.d = s.y;
  return scale * chain;
}

void Collider::BuildFixtures(b2Body* body, bool reuse) {
  std::vector<ColliderShape> local;
  LocalShapes(local);
  const Affine2 m = BodyFrame();
  const float radiusScale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));

  std::vector<BuiltShape> built;
  built.reserve(local.size());
  massPieces_.clear();
  for (const ColliderShape& s : local) {
    BuiltShape b;
    if (s.kind == ColliderShape::Kind::Circle) {
      b.c.m_p = ToB2(m.Apply(s.center));
      b.c.m_radius = s.radius * radiusScale;
      if (!(b.c.m_radius > 0) || !std::isfinite(b.c.m_radius) || !limits::Finite(FromB2(b.c.m_p))) continue;
      const double r = b.c.m_radius;
      const double area = b2_pi * r * r;
      massPieces_.push_back({area, b.c.m_p.x, b.c.m_p.y, 0.5 * area * r * r});
    } else {
      b2Vec2 points[b2_maxPolygonVertices];
      const int count = std::min(s.count, static_cast<int>(b2_maxPolygonVertices));
      for (int i = 0; i < count; ++i)
        points[i] = ToB2(m.Apply(s.points[static_cast<size_t>(i)]));
      if (!UsablePolygon(points, count)) continue;
      b.circle = false;
      b2Vec2 inset[b2_maxPolygonVertices];
      b.p.Set(InsetBySkin(points, count, inset) ? inset : points, count);
      const PieceMass pm = PolygonMass(points, count);
      massPieces_.push_back({pm.mass, pm.x, pm.y, pm.inertia});
    }
    built.push_back(b);
  }

  bool sameLayout = reuse && built.size() == fixtures_.size();
  for (size_t i = 0; sameLayout && i < built.size(); ++i) {
    const bool isCircle = fixtures_[i]->GetType() == b2Shape::e_circle;
    sameLayout = isCircle == built[i].circle;
  }
  if (sameLayout) {
    // Reshaping in place keeps the contacts: whatever touches a growing trigger sees no exit and no new
    // enter.
    for (size_t i = 0; i < built.size(); ++i) {
      if (built[i].circle) {
        *static_cast<b2CircleShape*>(fixtures_[i]->GetShape()) = built[i].c;
      } else {
        *static_cast<b2PolygonShape*>(fixtures_[i]->GetShape()) = built[i].p;
      }
    }
    if (attached_) attached_->ApplyMass();
    // Moving the body onto itself refreshes the fixtures' boxes in the broad phase.
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (body->GetType() == b2_staticBody) {
      physics_detail::WakeAround(world_->box2d(), body);
    } else {
      body->SetAwake(true);
    }
    return;
  }

  for (b2Fixture* f : fixtures_)
    body->DestroyFixture(f);
  fixtures_.clear();
  for (const BuiltShape& b : built) {
    b2FixtureDef def;
    def.shape = &b.shape();
    // No density: Box2D's own mass sums assert (and abort) when an offset far from the body's origin leaves
    // no inertia after float rounding; the body's mass comes from massPieces_ instead.
    def.density = 0.0f;
    def.friction = friction();
    def.restitution = bounciness();
    def.isSensor = isTrigger_;
    def.userData.pointer = physics_detail::UserPointer(this);
    fixtures_.push_back(body->CreateFixture(&def));
  }
  if (attached_) attached_->ApplyMass();
}

void Collider::Refresh() {
  if (!attached_ && !ownBody_) {
    Attach();  // still waiting for its body
    return;
  }
  b2Body* body = attached_ ? attached_->body_ : ownBody_;
  const bool reshaped = !KeyUnchanged();
  if (!body || (!attached_ && object().parent() != parentAtAttach_) || (reshaped && !FillKey(scratchKey_))) {
    // Moved to another parent, or its body is gone: start again where it is now.
    Detach();
    Attach();
    return;
  }
  if (object().layer() != layer_) {
    layer_ = object().layer();
    for (b2Fixture* f : fixtures_)
      f->Refilter();
  }
  if (ownBody_) {
    const Transform& t = transform();
    const StaticPose now{t.position().xy(), t.rotation()};
    if (!(now == staticPose_)) {
      staticPose_ = now;
      if (limits::Finite(now.position) && limits::Finite(now.rotation)) {
        ownBody_->SetTransform(ToB2(limits::Clamp(now.position)), limits::Clamp(now.rotation) * kDegToRad);
        physics_detail::WakeAround(world_->box2d(), ownBody_);
      }
    }
  }
  if (reshaped) {
    key_.swap(scratchKey_);
    BuildFixtures(body, true);
  }
}

void Collider::ShapeChanged() {
  if (!world_ || !isLive_) return;
  b2Body* body = attached_ ? attached_->body_ : ownBody_;
  if (body) BuildFixtures(body, true);
}

void Collider::ApplyMaterial() {
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(friction());
    f->SetRestitution(bounciness());
    // Contacts mix the two surfaces when they begin; those already touching must mix again.
    for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
      b2Contact* c = ce->contact;
      if (c->GetFixtureA() == f || c->GetFixtureB() == f) {
        c->ResetFriction();
        c->ResetRestitution();
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Fields and reads

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  RebuildFixtures();
}

void Collider::RebuildFixtures() {
  // b2Fixture::SetSensor keeps a touching pair as the kind it began as: a monster turned into a trigger would
  // never report the things it now passes through, and one turned solid would never report its landing. New
  // fixtures end those pairs (a trigger's exit is reported) and let them begin again as what they are now.
  if (!world_ || !isLive_) return;
  b2Body* body = attached_ ? attached_->body_ : ownBody_;
  if (body) BuildFixtures(body, false);
}

void Collider::SetOffset(Vec2 offset) {
  if (!limits::Finite(offset) && Refuse("SetOffset")) return;
  offset_ = limits::Clamp(offset);
  ShapeChanged();
}

void Collider::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
  if (material) {
    if ((!limits::Finite(material->friction) || !limits::Finite(material->bounciness)) &&
        Refuse("SetSharedMaterial")) {
      return;
    }
    material->friction = std::clamp(material->friction, 0.0f, limits::kMaxMagnitude);
    material->bounciness = std::clamp(material->bounciness, 0.0f, 1.0f);
  }
  material_ = material;
  ApplyMaterial();
}

Rigidbody2D* Collider::attachedRigidbody() const {
  if (attached_) return attached_->alive() ? attached_ : nullptr;
  if (ownBody_) return nullptr;
  return object().GetComponentInParent<Rigidbody2D>();  // not in the world now: the body it would join
}

Bounds Collider::bounds() const {
  std::vector<ColliderShape> local;
  LocalShapes(local);
  const Transform& t = transform();
  const Vec3 s = t.lossyScale();
  const Affine2 w = Affine2::FromPose(t.position().xy(), t.rotation(), s.xy());
  const float radiusScale = std::max(std::hypot(w.a, w.b), std::hypot(w.c, w.d));
  bool any = false;
  Vec2 lo, hi;
  auto add = [&](Vec2 p) {
    if (!any) {
      lo = hi = p;
      any = true;
      return;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  for (const ColliderShape& shape : local) {
    if (shape.kind == ColliderShape::Kind::Circle) {
      const Vec2 c = w.Apply(shape.center);
      const float r = shape.radius * radiusScale;
      add(c - Vec2{r, r});
      add(c + Vec2{r, r});
    } else {
      for (int i = 0; i < shape.count; ++i)
        add(w.Apply(shape.points[static_cast<size_t>(i)]));
    }
  }
  if (!any) return {t.position().xy(), {}};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Collider::OverlapPoint(Vec2 point) const {
  if (!limits::Finite(point)) return false;
  for (b2Fixture* f : fixtures_) {
    if (physics_detail::FixtureContains(f, point)) return true;
  }
  return false;
}

}  // namespace engine
