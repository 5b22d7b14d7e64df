/*
 * Does plain arithmetic by value: each operator returns a new object and leaves its operands
 * alone, and all but the two square-root lengths can be evaluated at compile time.
 */
#pragma once
// Small value types shared by the whole engine: 2D and 3D vectors and an RGBA colour with float channels in 0..1.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison per component, with no tolerance, so sums that differ only by rounding are
  // unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  // With z left out the point lies in the z = 0 plane.
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Starts as opaque white; a list of three channels leaves a at 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // From 8-bit channels.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    // Nothing clamps, so callers keep channels within 0..255: 255 gives exactly 1, 51 gives 0.2.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }
};

// Multiply degrees by this: 180 gives about 3.14159.
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace engine
