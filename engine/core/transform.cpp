/*
 * Composes world poses on demand by walking up the parents; nothing is cached, so a parent's
 * change shows in the next read. Position goes through full matrices, while rotation is summed and
 * scale multiplied apart from them. The setters undo the parent's part to find the local value to
 * store.
 */
#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {

Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  // A scale of {0, 1} gives det 0; with the identity, SetPosition stores world x and y as local
  // ones.
  if (std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Affine2 r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // Scale 2 with tx 6 gives r.a 0.5 and r.tx -3, so 6 maps back to 0.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// Scales first, then rotates: 90 degrees with scale {2, 1} takes (1, 0) to about (0, 2).
Affine2 Affine2::FromPose(Vec2 position, float rotationDeg, Vec2 scale) {
  float rad = rotationDeg * kDegToRad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Affine2 Transform::localToWorld() const {
  Affine2 local = Affine2::FromPose(localPosition_.xy(), localRotation_, localScale_.xy());
  const Transform* p = parent();
  return p ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return localPosition_;
  Vec2 xy = p->localToWorld().Apply(localPosition_.xy());
  return {xy.x, xy.y, p->position().z + localPosition_.z};
}

float Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() + localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  Vec3 ps = p->lossyScale();
  return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    localPosition_ = world;
    return;
  }
  Vec2 xy = p->localToWorld().Inverse().Apply(world.xy());
  // z is a plain offset, untouched by the parent's scale.
  localPosition_ = {xy.x, xy.y, world.z - p->position().z};
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* p = parent();
  localRotation_ = p ? worldDegrees - p->rotation() : worldDegrees;
}

}  // namespace engine
