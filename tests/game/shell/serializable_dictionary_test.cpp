/*
 * Checks a dictionary that is saved as two parallel lists, keys and values. OnBeforeSerialize
 * fills the lists from the entries and OnAfterDeserialize rebuilds the entries from the lists,
 * returning false and logging an error when they do not fit together.
 */
#include "game/shell/serializable_dictionary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/log_capture.h"

namespace game {
namespace {

using Dict = SerializableDictionary<std::string, std::string>;

TEST(SerializableDictionary, RoundTripKeepsTheOrderKeysWereAdded) {
  Dict saved;
  saved["zebra"] = "1";
  saved["apple"] = "2";
  saved["mango"] = "3";
  saved["apple"] = "4";  // an update keeps its place
  saved.Erase("zebra");
  saved["zebra"] = "5";  // re-added: now last
  saved.OnBeforeSerialize();
  EXPECT_EQ(saved.keys, (std::vector<std::string>{"apple", "mango", "zebra"}));
  EXPECT_EQ(saved.values, (std::vector<std::string>{"4", "3", "5"}));

  Dict loaded;
  // Must disappear: loading replaces the entries, it does not merge into them.
  loaded["stale"] = "x";
  loaded.keys = saved.keys;
  loaded.values = saved.values;
  ASSERT_TRUE(loaded.OnAfterDeserialize());
  EXPECT_EQ(loaded.entries(), saved.entries());
  EXPECT_FALSE(loaded.Contains("stale"));

  // Saving again does not pile up on the previous lists.
  loaded.OnBeforeSerialize();
  EXPECT_EQ(loaded.keys, saved.keys);
}

TEST(SerializableDictionary, ListsOfDifferentLengthsAreReportedAndLeaveTheMapEmpty) {
  test::LogCapture log;
  Dict d;
  d["kept?"] = "no";
  d.keys = {"a", "b", "c"};
  d.values = {"1", "2"};
  // Nothing is paired up, not even "a" and "b", which do have values, and the entry from before
  // the load is dropped too.
  EXPECT_FALSE(d.OnAfterDeserialize());
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "there are 3 keys and 2 values after deserialization. Make sure that both key and "
                              "value types are serializable."});
}

TEST(SerializableDictionary, ARepeatedKeyKeepsItsFirstValueAndIsReported) {
  test::LogCapture log;
  Dict d;
  d.keys = {"a", "b", "a"};
  d.values = {"1", "2", "3"};
  // "a" comes with "1" and again with "3": the first stays, the rest still loads, and the result
  // is false all the same.
  EXPECT_FALSE(d.OnAfterDeserialize());
  EXPECT_EQ(d.entries(), (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
}  // namespace game
