#include "game/shell/constants.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The built keys are what every existing save holds: decimal numbers without padding, fixed prefixes.
TEST(Constants, BuiltStoreKeysMatchTheSaveLayout) {
  EXPECT_EQ(Constants::RoomKey(1), "room_1");
  EXPECT_EQ(Constants::LevelKey(6, 20), "c6-20");
  EXPECT_EQ(Constants::LevelKey(3, 7), "c3-7");
  EXPECT_EQ(Constants::EliminatorLevelKey(12), "e12");
  EXPECT_EQ(Constants::EventKey("GDPR_ACCEPTED"), "EVENT_GDPR_ACCEPTED");
}

}  // namespace
}  // namespace game
