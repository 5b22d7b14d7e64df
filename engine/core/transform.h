#pragma once
// The pose of a scene object: local position (with a z that only orders and parks things), a rotation about the
// screen axis in degrees, and a scale; world values are composed through the parents on demand.
//
// World rotation is the sum of the rotations up the chain and world ("lossy") scale the product of the scales, as a
// 2D game expects; drawing uses the full affine matrix, so mirrored and non-uniformly scaled parents still draw
// right.
#include "engine/core/math.h"

namespace engine {

class SceneObject;

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const;
  Affine2 Inverse() const;  // identity when the matrix is singular
  static Affine2 FromPose(Vec2 position, float rotationDeg, Vec2 scale);
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }  // z angle, degrees
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  float rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(float worldDegrees);

  Affine2 localToWorld() const;
  Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return localToWorld().Inverse().Apply(world); }

 private:
  SceneObject& owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
