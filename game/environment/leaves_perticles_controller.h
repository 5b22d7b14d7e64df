#pragma once
// The leaves drifting over a level, a particle system, thinned out when the sunrise starts ("FadeLeavesNotify"):
// the system stops looping and loses its gravity, what it still emits lives 0.1 s, and every leaf in the air is
// given 1.1 to 2.8 s more. So the leaves are gone within 2.8 s of the sunrise, each at its own moment.
//
// The leaves keep their own start lifetimes, so a leaf's age on the system's curves jumps when it is cut short:
// a system whose leaves shrink or fade towards the end of their life shows them going, which is the point.
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class LeavesPerticlesController : public engine::Component {
 public:
  static constexpr float kLastLifetimeMin = 1.1f;
  static constexpr float kLastLifetimeMax = 2.8f;
  static constexpr float kNewbornLifetime = 0.1f;

  bool isDisappearing = false;
  engine::Ref<engine::ParticleSystem> particleSystemController;

  // The "FadeLeavesNotify" handler.
  void Disappear(engine::SceneObject* sender);

  void Start() override;
  void OnDestroy() override;

 private:
  bool listening_ = false;
};

}  // namespace game
