#pragma once
// A subsystem of the engine (physics, interface, tweens, audio, drawing): it owns its own state and is called at
// fixed points of the frame. The engine calls subsystems in the order they were added, at each point:
//   PollInput            before anything else: the window backend turns platform events into this frame's input
//   FixedStep            once per fixed step, after every FixedUpdate (physics steps and reports here)
//   DispatchInterface    after the fixed steps, before Update: presses and clicks go to the interface first
//   AfterTimers          after delayed calls and routine waits (tweens, sound clocks)
//   Render               after LateUpdate: draw the frame
//   SceneLoaded          after a new scene's objects exist, before they wake; gets the scene file's "settings"
// A subsystem never runs game code except through the lifecycle and report calls it makes on components.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void PollInput() {}
  virtual void FixedStep(double /*seconds*/) {}
  virtual void DispatchInterface() {}
  virtual void AfterTimers() {}
  virtual void Render() {}
  virtual void SceneLoaded(const nlohmann::json& /*settings*/) {}
};

}  // namespace engine
