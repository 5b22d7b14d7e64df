/*
 * Gives a component its owner's transform and forwards its requests: enabling goes to the owner's
 * world, timed calls to the current engine's scheduler, and routines to its routine runner. Calls
 * and routines are registered with the component itself, so lookups by name cover just its own.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
  // Repeating the current value does nothing, so the world hears only of real changes.
  if (enabled_ == enabled || destroyed_) return;
  // Set before the world is told, so isActiveAndEnabled already gives the new answer inside
  // Activate or Deactivate.
  enabled_ = enabled;
  if (enabled) {
    owner_->world().Activate(*this);
  } else {
    owner_->world().Deactivate(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::CallLater(std::string name, float delay, std::function<void()> call) {
  Engine& e = Engine::Current();
  // The 0 is the period, which marks a call that runs once.
  e.scheduler().Schedule(*this, std::move(name), e.time().time, delay, 0, std::move(call));
}

void Component::CallRepeating(std::string name, float firstDelay, float period, std::function<void()> call) {
  Engine& e = Engine::Current();
  // A repeating call needs a period; a zero or negative one would be a once-only call in disguise.
  double p = period > 0 ? period : 1e-6;
  e.scheduler().Schedule(*this, std::move(name), e.time().time, firstDelay, p, std::move(call));
}

void Component::CancelCalls(std::string_view name) {
  Engine::Current().scheduler().Cancel(*this, name);
}

bool Component::IsCallPending(std::string_view name) const {
  return Engine::Current().scheduler().IsPending(*this, name);
}

// Returns a default RoutineId when nothing was started. The enabled flag is not consulted, so a
// disabled component on an active object can still start one.
RoutineId Component::StartRoutine(Routine routine, std::string name) {
  // A routine needs its object active, as it would be stopped at once anyway.
  if (destroyed_ || !owner_->activeInHierarchy()) return {};
  Engine& e = Engine::Current();
  const Time& t = e.time();
  // Both time and realtimeSinceStartup are handed over, along with the frame count, as the
  // routine's starting point.
  return e.routines().Start(*this, std::move(routine), std::move(name), t.frameCount, t.time, t.realtimeSinceStartup);
}

void Component::StopRoutine(RoutineId id) {
  Engine::Current().routines().Stop(id);
}
void Component::StopRoutine(std::string_view name) {
  Engine::Current().routines().Stop(*this, name);
}
void Component::StopAllRoutines() {
  Engine::Current().routines().StopAll(*this);
}
bool Component::IsRoutineRunning(std::string_view name) const {
  return Engine::Current().routines().IsRunning(*this, name);
}

}  // namespace engine
