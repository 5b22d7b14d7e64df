#pragma once
// Delayed calls by name, in game time: "call this on that component after t seconds", once or repeating.
//
// A call belongs to its component and its name. CancelCalls(name) cancels every pending call of that name on that
// component, so a lock can beat a pending unlock. The same name may be pending several times (each schedule runs).
// Calls keep firing while their object is inactive; they die with their component. A zero delay runs at the next
// pass of the scheduler (this frame's pass when scheduled before it, else the next frame's), never synchronously.
// A call fires at most once per pass (one pass per frame): a period shorter than a frame gives one call per frame,
// and a late repeating call does not catch up with the frames it missed. Calls due in the same pass fire in order
// of due time, then of scheduling. Callbacks may schedule and cancel freely, including their own name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Component;

class Scheduler {
 public:
  void Schedule(const Component& owner, std::string name, double now, double delay, double period,
                std::function<void()> call);  // period <= 0: once
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsPending(const Component& owner, std::string_view name) const;
  void Run(double now);
  size_t count() const;

 private:
  struct Entry {
    SlotId owner;
    std::string name;
    double due;
    double period;
    uint64_t sequence;
    std::function<void()> call;
    bool cancelled = false;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> due_;  // of the pass under way
  uint64_t nextSequence_ = 0;
  bool running_ = false;
};

}  // namespace engine
