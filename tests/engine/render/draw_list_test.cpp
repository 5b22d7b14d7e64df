// The draw order: sorting layer, then order, then creation sequence, then the order inside a submitter, and
// otherwise the order things were added in, so that equal keys never swap from one frame to the next.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DrawListTest, SortsByLayerOrderSequenceSubOrderThenAddOrder) {
  struct Entry {
    DrawKey key;
    int id;
  };
  // Listed in the order they must come out; added in a shuffled order below.
  const Entry sorted[] = {
      {{0, 5, 9, 0}, 1},  {{1, -30000, 9, 0}, 2}, {{1, -30000, 10, 0}, 3},
      {{1, 0, 2, -1}, 4}, {{1, 0, 2, 0}, 5},      {{1, 0, 2, 0}, 6},
      {{1, 0, 2, 7}, 7},  {{1, 10000, 0, 0}, 8},  {{2, -2147483647, 0, 0}, 9},
  };
  const int addOrder[] = {7, 4, 2, 8, 0, 5, 3, 6, 1};  // indexes into sorted: ids 5 and 6 tie, 5 is added first
  DrawList list;
  for (int round = 0; round < 2; ++round) {  // the second round reuses the cleared list
    list.Clear();
    for (int i : addOrder) {
      DrawQuad q;
      q.color.r = static_cast<float>(sorted[i].id);  // the id rides along in the quad
      list.Add(sorted[i].key, q);
    }
    list.Sort();
    ASSERT_EQ(list.size(), std::size(sorted));
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(static_cast<int>(list.items()[i].quad.color.r), sorted[i].id)
          << "position " << i << ", round " << round;
  }
}

}  // namespace
}  // namespace engine
