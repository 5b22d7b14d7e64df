#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::Sort() {
  // std::sort rather than std::stable_sort: the latter takes a buffer from the heap on every call. The order of Add
  // is the last key, so the result is the same as a stable sort.
  std::sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
    const DrawKey &a = x.key, &b = y.key;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.sequence != b.sequence) return a.sequence < b.sequence;
    if (a.subOrder != b.subOrder) return a.subOrder < b.subOrder;
    return x.added < y.added;
  });
}

}  // namespace engine
