#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; if something below it does, end this routine rather than the run.
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("routine ended by an exception: {}", e.what());
  } catch (...) {
    log::Error("routine ended by an unknown exception");
  }
}

RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_) {
    if (e->handle) e->handle.destroy();
  }
}

RoutineId RoutineRunner::Start(Component& owner, Routine routine, std::string name, uint64_t frame, double gameTime,
                               double realTime) {
  auto entry = std::make_unique<Entry>();
  entry->id = RoutineId{nextId_++};
  entry->owner = &owner;
  entry->name = std::move(name);
  entry->handle = routine.Release();
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  RoutineId id = e.id;
  ++depth_;
  Step(e, frame, gameTime, realTime);  // the body runs at once, up to its first wait
  --depth_;
  Sweep();
  return IsRunning(id) ? id : RoutineId{};
}

void RoutineRunner::Step(Entry& e, uint64_t frame, double gameTime, double realTime) {
  e.running = true;
  e.handle.promise().wait = std::monostate{};
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) {
    e.stopped = true;
    return;
  }
  auto& wait = e.handle.promise().wait;
  e.waitFrame = frame;
  if (auto* w = std::get_if<WaitSeconds>(&wait)) e.deadline = gameTime + w->seconds;
  if (auto* w = std::get_if<WaitRealSeconds>(&wait)) e.deadline = realTime + w->seconds;
}

bool RoutineRunner::Due(const Entry& e, uint64_t frame, double gameTime, double realTime, bool endOfFrame) const {
  const auto& wait = e.handle.promise().wait;
  if (endOfFrame) return std::holds_alternative<EndOfFrame>(wait);
  if (e.waitFrame >= frame) return false;  // no wait ends in the frame it began
  if (std::holds_alternative<NextFrame>(wait)) return true;
  // The tolerance keeps a wait that ends exactly on a frame from slipping a frame through rounding.
  if (std::holds_alternative<WaitSeconds>(wait)) return gameTime + kDelayTolerance >= e.deadline;
  if (std::holds_alternative<WaitRealSeconds>(wait)) return realTime + kDelayTolerance >= e.deadline;
  if (auto* w = std::get_if<WaitUntil>(&wait)) return !w->condition || w->condition();
  return false;
}

void RoutineRunner::Resume(bool endOfFrame, uint64_t frame, double gameTime, double realTime) {
  ++depth_;
  // Routines started during this pass have already run their first step; they wait for the next pass.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped) continue;
    if (!e.owner) {  // its component is gone
      e.stopped = true;
      continue;
    }
    if (Due(e, frame, gameTime, realTime, endOfFrame)) Step(e, frame, gameTime, realTime);
  }
  --depth_;
  Sweep();
}

void RoutineRunner::ResumeFrameWaits(uint64_t frame, double gameTime, double realTime) {
  Resume(false, frame, gameTime, realTime);
}

void RoutineRunner::ResumeEndOfFrame(uint64_t frame, double gameTime, double realTime) {
  Resume(true, frame, gameTime, realTime);
}

void RoutineRunner::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e->id == id) e->stopped = true;
  }
  Sweep();
}

void RoutineRunner::Stop(const Component& owner, std::string_view name) {
  for (auto& e : entries_) {
    if (e->owner.slotId() == owner.slotId() && e->name == name) e->stopped = true;
  }
  Sweep();
}

void RoutineRunner::StopAll(const Component& owner) {
  for (auto& e : entries_) {
    // Compare slots, not pointers: the owner may already read as missing (it is being destroyed).
    if (e->owner.slotId() == owner.slotId()) e->stopped = true;
  }
  Sweep();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id && !e->stopped; });
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
    return !e->stopped && e->owner.slotId() == owner.slotId() && e->name == name;
  });
}

size_t RoutineRunner::count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineRunner::Sweep() {
  // A routine stopped while it runs (it stopped itself, or its object was deactivated from inside it) is destroyed
  // only after it has suspended; entries are removed only when no pass is walking the list.
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    if (!e->stopped || e->running) return false;
    if (e->handle) e->handle.destroy();
    return true;
  });
}

}  // namespace engine
