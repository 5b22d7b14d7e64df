#pragma once
// The way game code starts tweens: one call per kind, then options chained on the handle it returns.
//
//   Tween::MoveTo(sun, endPoint, sunTime).Name("sunUpTween").Ease("easeOutCirc").Delay(moonTime);
//   Tween::ShakeRotation(button, 7, 1.7f).Name("shakePlusTween").Loop();
//   Tween::Value(camera, size, fit / 2.5f, 2.61f).Ease("linear").IgnoreTimeScale().OnUpdate([&](float v)
//   {...}); Tween::MoveTo(thing, pathEnd, 0).Speed(1).Ease("linear").OnComplete([this] { EndFly(); });
//
// Options belong right after the start call, in the same frame: the tween begins moving in the next frame's
// pass (see tween_system.h for what the system guarantees). A handle is a small value; keeping one is safe,
// and every call through it does nothing once its tween has finished or been stopped.
//
// Defaults: one leg, no delay, game time, the "default" curve (easeOutExpo); moves and rotations in world
// space (Local() switches), scales and shakes on the local pose; shakes decay linearly.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/tween/tween_system.h"

namespace engine {

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

  TweenHandle& Name(std::string name);
  TweenHandle& Time(float seconds);
  // Moves (and rotations and scales) at this many units (degrees) per second instead of a fixed time.
  TweenHandle& Speed(float unitsPerSecond);
  TweenHandle& Delay(float seconds);
  // By name (see ease.h); an unknown name is logged as an error and the curve stays as it was.
  TweenHandle& Ease(std::string_view name);
  TweenHandle& Ease(EaseFunction curve);
  // Plays the leg this many times (< 0: forever), starting each time from where the tween began.
  TweenHandle& Loop(int legs = -1);
  // There and back: every second leg runs backwards; 2 legs end where the tween began.
  TweenHandle& PingPong(int legs = -1);
  TweenHandle& IgnoreTimeScale(bool ignore = true);
  TweenHandle& Local();
  TweenHandle& World();
  TweenHandle& OnUpdate(std::function<void(float)> update);
  TweenHandle& OnUpdate(std::function<void()> update);
  TweenHandle& OnComplete(std::function<void()> complete);

  TweenId id() const { return id_; }
  bool running() const { return system_ && system_->IsRunning(id_); }
  void Stop();

 private:
  TweenSpec* spec() const { return system_ ? system_->Edit(id_) : nullptr; }
  TweenSystem* system_ = nullptr;
  TweenId id_ = 0;
};

namespace Tween {

TweenHandle MoveTo(SceneObject* object, Vec3 target, float seconds);
TweenHandle MoveBy(SceneObject* object, Vec3 offset, float seconds);
TweenHandle ScaleTo(SceneObject* object, Vec3 target, float seconds);
TweenHandle RotateTo(SceneObject* object, float zDegrees, float seconds);
TweenHandle ShakePosition(SceneObject* object, Vec3 amount, float seconds);
TweenHandle ShakeRotation(SceneObject* object, float degrees, float seconds);
TweenHandle ShakeScale(SceneObject* object, Vec3 amount, float seconds);
TweenHandle Value(SceneObject* object, float from, float to, float seconds);

void StopByName(SceneObject* object, std::string_view name);
void StopAll(SceneObject* object);
bool IsTweening(SceneObject* object, std::string_view name = {});

}  // namespace Tween

}  // namespace engine
