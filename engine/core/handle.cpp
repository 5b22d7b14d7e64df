#include "engine/core/handle.h"

namespace engine {

std::vector<SlotTable::Slot>& SlotTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never handed out
  return slots;
}

std::vector<uint32_t>& SlotTable::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

SlotId SlotTable::Acquire(Tracked* thing) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].thing = thing;
  return SlotId{index, slots[index].generation};
}

void SlotTable::Release(SlotId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  Slot& s = slots[id.index];
  s.thing = nullptr;
  // Generation 0 is reserved for "no thing", so skip it when the counter wraps.
  if (++s.generation == 0) s.generation = 1;
  FreeList().push_back(id.index);
}

size_t SlotTable::liveCount() {
  return Slots().size() - 1 - FreeList().size();
}

}  // namespace engine
