/*
 * Builds a TweenSpec for each kind of tween, hands it to the current engine's TweenSystem and
 * returns a handle holding just the system and an id. Chained options look the spec up by that id
 * on each call and edit it in place. The system reads delay, duration and speed in a later frame,
 * so options chained right after the start still count.
 */
#include "engine/tween/tween.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

TweenSystem& System() {
  return TweenSystem::Of(Engine::Current());
}

TweenHandle Begin(SceneObject* object, TweenSpec spec) {
  TweenSystem& s = System();
  return TweenHandle(&s, s.Start(object, std::move(spec)));
}

TweenSpec Spec(TweenKind kind, Vec3 target, float seconds) {
  TweenSpec s;
  s.kind = kind;
  s.target = target;
  s.duration = seconds;
  if (kind == TweenKind::ShakePosition || kind == TweenKind::ShakeRotation || kind == TweenKind::ShakeScale) {
    s.ease = LinearEase();
    s.space = TweenSpace::Local;
  }
  // The system applies scales and shakes to the local pose whatever the space says, so World()
  // does not change them.
  if (kind == TweenKind::Scale) s.space = TweenSpace::Local;
  return s;
}

}  // namespace

TweenHandle& TweenHandle::Name(std::string name) {
  if (auto* s = spec()) s->name = std::move(name);
  return *this;
}

TweenHandle& TweenHandle::Time(float seconds) {
  if (auto* s = spec()) {
    // A positive speed would override the duration when the tween begins, so it is cleared.
    s->duration = seconds;
    s->speed = 0;
  }
  return *this;
}

// The leg time becomes distance over speed: 10 units at 4 per second take 2.5 seconds. Zero or
// less leaves the duration in force, and shakes ignore the speed.
TweenHandle& TweenHandle::Speed(float unitsPerSecond) {
  if (auto* s = spec()) s->speed = unitsPerSecond;
  return *this;
}

TweenHandle& TweenHandle::Delay(float seconds) {
  if (auto* s = spec()) s->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::Ease(std::string_view name) {
  EaseFunction curve = FindEase(name);
  if (!curve) {
    log::Error("no easing curve named \"{}\" (known: {}); the tween keeps its curve", name,
               fmt::join(EaseNames(), ", "));
    return *this;
  }
  return Ease(curve);
}

TweenHandle& TweenHandle::Ease(EaseFunction curve) {
  if (auto* s = spec(); s && curve) s->ease = curve;
  return *this;
}

// The count is tested after a leg ends, so 0 and 1 both play one leg.
TweenHandle& TweenHandle::Loop(int legs) {
  if (auto* s = spec()) {
    s->loop = TweenLoop::Loop;
    s->loopCount = legs;
  }
  return *this;
}

TweenHandle& TweenHandle::PingPong(int legs) {
  if (auto* s = spec()) {
    s->loop = TweenLoop::PingPong;
    s->loopCount = legs;
  }
  return *this;
}

TweenHandle& TweenHandle::IgnoreTimeScale(bool ignore) {
  if (auto* s = spec()) s->ignoreTimeScale = ignore;
  return *this;
}

TweenHandle& TweenHandle::Local() {
  if (auto* s = spec()) s->space = TweenSpace::Local;
  return *this;
}

TweenHandle& TweenHandle::World() {
  if (auto* s = spec()) s->space = TweenSpace::World;
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> update) {
  if (auto* s = spec()) s->onUpdate = std::move(update);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> update) {
  // Wrapped in the lambda, an empty function would look set and throw when called.
  if (!update) return OnUpdate(std::function<void(float)>{});
  return OnUpdate(std::function<void(float)>([u = std::move(update)](float) { u(); }));
}

// Runs after the last leg, so neither Stop nor an endless loop reaches it.
TweenHandle& TweenHandle::OnComplete(std::function<void()> complete) {
  if (auto* s = spec()) s->onComplete = std::move(complete);
  return *this;
}

void TweenHandle::Stop() {
  if (system_) system_->Stop(id_);
}

namespace Tween {

TweenHandle MoveTo(SceneObject* object, Vec3 target, float seconds) {
  return Begin(object, Spec(TweenKind::Move, target, seconds));
}

// The offset is added to the position found once the delay is over: from x = 3, an offset of 2
// ends at 5.
TweenHandle MoveBy(SceneObject* object, Vec3 offset, float seconds) {
  TweenSpec s = Spec(TweenKind::Move, offset, seconds);
  s.relative = true;
  return Begin(object, std::move(s));
}

TweenHandle ScaleTo(SceneObject* object, Vec3 target, float seconds) {
  return Begin(object, Spec(TweenKind::Scale, target, seconds));
}

// Angles are interpolated as plain numbers: going from 350 to 10 turns back through 340 degrees.
TweenHandle RotateTo(SceneObject* object, float zDegrees, float seconds) {
  return Begin(object, Spec(TweenKind::Rotate, {0, 0, zDegrees}, seconds));
}

TweenHandle ShakePosition(SceneObject* object, Vec3 amount, float seconds) {
  return Begin(object, Spec(TweenKind::ShakePosition, amount, seconds));
}

TweenHandle ShakeRotation(SceneObject* object, float degrees, float seconds) {
  return Begin(object, Spec(TweenKind::ShakeRotation, {0, 0, degrees}, seconds));
}

TweenHandle ShakeScale(SceneObject* object, Vec3 amount, float seconds) {
  return Begin(object, Spec(TweenKind::ShakeScale, amount, seconds));
}

// The object's transform is not written; the value reaches the caller through OnUpdate, and the
// tween ends with the object.
TweenHandle Value(SceneObject* object, float from, float to, float seconds) {
  TweenSpec s = Spec(TweenKind::Value, {}, seconds);
  s.from = from;
  s.to = to;
  return Begin(object, std::move(s));
}

void StopByName(SceneObject* object, std::string_view name) {
  System().StopByName(object, name);
}
void StopAll(SceneObject* object) {
  System().StopAll(object);
}
// An empty name matches any tween of the object, whereas StopByName compares even an empty name
// exactly.
bool IsTweening(SceneObject* object, std::string_view name) {
  return System().IsTweening(object, name);
}

}  // namespace Tween

}  // namespace engine
