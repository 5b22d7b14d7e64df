#pragma once
// Generation-checked handles to engine-owned things (scene objects, components).
//
// Every Tracked thing takes a slot in one process-wide table; a Ref holds the slot index and the generation it saw.
// When the thing is destroyed, or marked for destruction, the slot's generation moves on, so every Ref to it reads as
// missing from that moment, and a slot later reused by something new is never reached through an old Ref.
// Never keep raw pointers to scene things across frames: keep Refs, and check them before each use.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live thing
  bool operator==(const SlotId&) const = default;
};

class Tracked;

// The table behind every Ref. Main thread only.
class SlotTable {
 public:
  static SlotId Acquire(Tracked* thing);
  // Moves the generation on; the thing stays in memory but no Ref reaches it any more.
  static void Release(SlotId id);
  static Tracked* Resolve(SlotId id) {
    auto& slots = Slots();
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.thing : nullptr;
  }
  static size_t liveCount();

 private:
  struct Slot {
    Tracked* thing = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

// Base of everything a Ref can point to.
class Tracked {
 public:
  Tracked() : id_(SlotTable::Acquire(this)) {}
  virtual ~Tracked() { Untrack(); }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  SlotId slotId() const { return id_; }
  // False once destroyed (or marked for destruction).
  bool alive() const { return SlotTable::Resolve(id_) == this; }

 protected:
  // Makes every Ref to this read as missing; the object itself stays valid until it is deleted.
  void Untrack() {
    if (alive()) SlotTable::Release(id_);
  }

 private:
  SlotId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null Ref converts from nullptr like a pointer
  Ref(T* thing) : id_(thing ? thing->slotId() : SlotId{}) {}  // NOLINT: implicit, as from a pointer
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.slotId()) {}  // NOLINT

  // The thing, or nullptr when it is missing (never set, destroyed, or marked for destruction).
  T* get() const { return static_cast<T*>(SlotTable::Resolve(id_)); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  SlotId slotId() const { return id_; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }

  // Calls f(thing) only when the thing is still there: a call through a missing reference does nothing.
  template <class F>
  void With(F&& f) const {
    if (T* t = get()) f(*t);
  }

 private:
  SlotId id_;
};

}  // namespace engine
