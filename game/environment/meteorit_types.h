#pragma once
// One kind of meteor flight: how fast its clip plays and how fast it flies.
namespace game {

struct MeteoritTypes {
  float framesDelay = 0.03f;  // seconds per clip frame
  float speed = 5;            // world units per second
  constexpr MeteoritTypes() = default;
  constexpr MeteoritTypes(float pFramesDelay, float pSpeed) : framesDelay(pFramesDelay), speed(pSpeed) {}
};

}  // namespace game
