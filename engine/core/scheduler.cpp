#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

void Scheduler::Schedule(const Component& owner, std::string name, double now, double delay, double period,
                         std::function<void()> call) {
  auto e = std::make_unique<Entry>();
  e->owner = owner.slotId();
  e->name = std::move(name);
  e->due = now + std::max(0.0, delay);
  e->period = period;
  e->sequence = nextSequence_++;
  e->call = std::move(call);
  entries_.push_back(std::move(e));
}

void Scheduler::Cancel(const Component& owner, std::string_view name) {
  for (auto& e : entries_) {
    if (e->owner == owner.slotId() && e->name == name) e->cancelled = true;
  }
}

void Scheduler::CancelAll(const Component& owner) {
  for (auto& e : entries_) {
    if (e->owner == owner.slotId()) e->cancelled = true;
  }
}

bool Scheduler::IsPending(const Component& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return !e->cancelled && e->owner == owner.slotId() && e->name == name; });
}

size_t Scheduler::count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->cancelled; }));
}

void Scheduler::Run(double now) {
  if (running_) return;
  running_ = true;
  // Only calls that exist when the pass begins may fire in it; calls made by callbacks wait for the next pass.
  // The list keeps its capacity between passes: a frame with calls due allocates nothing once it has grown.
  due_.clear();
  for (auto& e : entries_) {
    // A call due exactly on a frame must not slip to the next one through rounding of the summed frame times.
    if (!e->cancelled && e->due <= now + kDelayTolerance) due_.push_back(e.get());
  }
  // Sequences are unique, so this order is total and an unstable sort (which needs no buffer) gives the same.
  std::sort(due_.begin(), due_.end(), [](const Entry* a, const Entry* b) {
    return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
  });
  for (Entry* e : due_) {
    if (e->cancelled) continue;  // cancelled by an earlier callback of this pass
    if (!SlotTable::Resolve(e->owner)) {
      e->cancelled = true;  // the component is gone, and its calls with it
      continue;
    }
    if (e->period > 0) {
      e->due += e->period;
      if (e->due <= now + kDelayTolerance) e->due = now + e->period;  // no catching up after a long frame
    } else {
      e->cancelled = true;
    }
    // Copy the call: the callback may cancel its own entry, and must not destroy the function it is running in.
    auto call = e->call;
    call();
  }
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->cancelled; });
  running_ = false;
}

}  // namespace engine
