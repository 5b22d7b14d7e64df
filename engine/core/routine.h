#pragma once
// Timed routines as C++20 coroutines.
//
// A component starts one with StartRoutine(MyRoutine()); the body runs at once, synchronously, up to its first wait,
// then resumes from the frame loop:
//   co_await NextFrame{};          next frame's routine pass (after Update)
//   co_await EndOfFrame{};         after this frame's drawing
//   co_await WaitSeconds{t};       t seconds of game time (stops while the time scale is 0)
//   co_await WaitRealSeconds{t};   t seconds of real time (runs while paused)
//   co_await WaitUntil{pred};      the first routine pass in which pred() holds
// A wait never ends in the frame it began, except EndOfFrame; so a routine resumes at most once per frame per wait,
// whatever the length asked for. A routine stops when its object is deactivated or destroyed, or when stopped by
// handle, by name or all at once; stopping a routine from inside itself is safe (it ends at its next wait).
//
// Trap: a routine's locals live in its coroutine frame, but references it captured do not. Capture Refs, not raw
// pointers, to anything that may be destroyed while the routine waits.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Component;

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
  double seconds;
};
struct WaitRealSeconds {
  double seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  using Wait = std::variant<std::monostate, NextFrame, EndOfFrame, WaitSeconds, WaitRealSeconds, WaitUntil>;

  struct promise_type {
    Wait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    template <class W>
    auto await_transform(W w) {
      struct Awaiter {
        promise_type& p;
        W w;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) { p.wait = std::move(w); }
        void await_resume() const noexcept {}
      };
      return Awaiter{*this, std::move(w)};
    }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

struct RoutineId {
  uint64_t value = 0;
  bool operator==(const RoutineId&) const = default;
  explicit operator bool() const { return value != 0; }
};

// Runs every routine of the engine. Owned by the engine; components reach it through their own methods.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineId Start(Component& owner, Routine routine, std::string name, uint64_t frame, double gameTime,
                  double realTime);
  void Stop(RoutineId id);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  bool IsRunning(const Component& owner, std::string_view name) const;

  // The frame-loop passes: every wait but EndOfFrame, then EndOfFrame waits after drawing.
  void ResumeFrameWaits(uint64_t frame, double gameTime, double realTime);
  void ResumeEndOfFrame(uint64_t frame, double gameTime, double realTime);
  size_t count() const;

 private:
  struct Entry {
    RoutineId id;
    Ref<Component> owner;
    std::string name;
    std::coroutine_handle<Routine::promise_type> handle;
    uint64_t waitFrame = 0;  // frame in which the current wait began
    double deadline = 0;     // for timed waits, in the wait's own clock
    bool running = false;    // inside its body right now
    bool stopped = false;
  };
  void Step(Entry& e, uint64_t frame, double gameTime, double realTime);
  void Resume(bool endOfFrame, uint64_t frame, double gameTime, double realTime);
  bool Due(const Entry& e, uint64_t frame, double gameTime, double realTime, bool endOfFrame) const;
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses: a routine may start others while it runs
  uint64_t nextId_ = 1;
  int depth_ = 0;  // passes or starts in progress; the entry list is compacted only at depth 0
};

}  // namespace engine
