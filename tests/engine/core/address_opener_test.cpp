/*
 * Checks which addresses IsOpenableAddress accepts, and that OpenAddress returns false in a
 * headless run even for an address the first check accepts.
 */
#include "engine/core/address_opener.h"

#include <gtest/gtest.h>

TEST(AddressOpenerTest, OnlyWebAndMailAddressesWithoutControlCharactersAreOpened) {
  const std::pair<const char*, bool> cases[] = {
      {"https://grumblenook.example/privacy", true},
      {"HTTP://grumblenook.example", true},
      {"mailto:team@grumblenook.example", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://a.example/\n--help", false},
      {"https://a.example/ $(reboot)", false},
      {"-https://a.example", false},
      {"", false},
  };
  for (const auto& [address, openable] : cases)
    EXPECT_EQ(engine::IsOpenableAddress(address), openable) << address;
  EXPECT_FALSE(engine::OpenAddress("https://grumblenook.example/privacy", /*headless=*/true))
      << "a headless run only logs the address";
}
