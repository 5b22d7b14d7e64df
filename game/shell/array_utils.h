#pragma once
// Membership and clearing for the editor-set arrays of scene objects that a level's objects and its
// controller track (glass that kills, monsters a mechanism holds, ...).
//
// An element "is" an object when it refers to that very object: the comparison is by handle (slot and
// generation), so an element whose object has since been destroyed still matches that object, and never
// matches a new object that happens to reuse its memory. A null object is in no array and clears nothing.
// Never hold the arrays' raw pointers across frames; these functions never dereference anything.
#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"

namespace game::Utils {

// Whether any element of the array refers to obj.
template <class T>
bool IsObjectInArray(const std::type_identity_t<T>* obj, const std::vector<engine::Ref<T>>& array) {
  if (obj == nullptr) return false;
  const engine::SlotId id = obj->slotId();
  return std::any_of(array.begin(), array.end(), [&](const engine::Ref<T>& e) { return e.slotId() == id; });
}

// Replaces every element that refers to obj (not only the first) by a null reference. The array keeps its
// length.
template <class T>
void NullObjectInArray(const std::type_identity_t<T>* obj, std::vector<engine::Ref<T>>& array) {
  if (obj == nullptr) return;
  const engine::SlotId id = obj->slotId();
  for (engine::Ref<T>& e : array) {
    if (e.slotId() == id) e = nullptr;
  }
}

}  // namespace game::Utils
