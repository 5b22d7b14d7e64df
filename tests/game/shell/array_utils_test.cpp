#include "game/shell/array_utils.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

struct Thing : engine::Tracked {
  void Destroy() { Untrack(); }
};
struct SpecialThing : Thing {};

using Things = std::vector<engine::Ref<Thing>>;

TEST(ArrayUtils, NullObjectInArrayClearsEveryOccurrenceAndNothingElse) {
  Thing a, b, c;
  Things array = {&a, &b, nullptr, &a, &c, &a};
  Utils::NullObjectInArray(&a, array);
  EXPECT_EQ(array, (Things{nullptr, &b, nullptr, nullptr, &c, nullptr}));
  EXPECT_FALSE(Utils::IsObjectInArray(&a, array));
  EXPECT_TRUE(Utils::IsObjectInArray(&c, array));

  Thing stranger;
  const Things before = array;
  Utils::NullObjectInArray(&stranger, array);
  Utils::NullObjectInArray(nullptr, array);
  EXPECT_EQ(array, before);
  EXPECT_FALSE(Utils::IsObjectInArray(&stranger, array));
  EXPECT_FALSE(Utils::IsObjectInArray(nullptr, array)) << "the null entries are not 'that object'";
}

TEST(ArrayUtils, TakesDerivedPointers) {
  SpecialThing s;
  Things array = {&s};
  EXPECT_TRUE(Utils::IsObjectInArray(&s, array));
  Utils::NullObjectInArray(&s, array);
  EXPECT_EQ(array, Things{nullptr});
}

// Objects report their own death while being destroyed, when handles to them already read as missing; and a
// new object may take a dead one's memory and slot index.
TEST(ArrayUtils, MatchesByHandleNotByAddress) {
  std::optional<Thing> slot;
  slot.emplace();
  Things array = {&*slot};
  slot->Destroy();
  EXPECT_TRUE(Utils::IsObjectInArray(&*slot, array));

  slot.reset();
  slot.emplace();  // same address, new generation
  EXPECT_FALSE(Utils::IsObjectInArray(&*slot, array));
  Utils::NullObjectInArray(&*slot, array);
  EXPECT_NE(array[0].slotId(), engine::SlotId{}) << "the stale entry does not name the new object";
}

}  // namespace
}  // namespace game
