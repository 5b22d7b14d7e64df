// The one JSON reader of the game and its tools: every mistake names the file, the place and the field.
#include "engine/io/json_reader.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace engine {
namespace {

// A read that succeeds gives "no error", which matches none of the expected messages, so a mistake
// that slips through fails the comparison. Other kinds of exception are not caught and fail the
// test by themselves.
std::string ReaderErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

TEST(JsonReaderTest, ASyntaxErrorOrAKeyWrittenTwiceNamesTheFileAndWhere) {
  // In the first text the stray brace is the eighth character of the second line, after two
  // spaces, "b" in quotes, a colon and a space. In the second the repeated key sits in element 1
  // of the list, hence a.b[1]. In the third it is at the top, so no path stands before it.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"a\": 1,\n  \"b\": }", "f.json: line 2, column 8: not valid JSON: syntax error while parsing value"},
      {R"({"a": {"b": [1, {"c": 1, "c": 2}]}})",
       "f.json: a.b[1]: \"c\" is written twice in one object (the second would replace the first)"},
      {R"({"c": 1, "c": 2})", "f.json: \"c\" is written twice"},
  };
  for (const auto& [text, expected] : cases) {
    const std::string error = ReaderErrorOf([&] { ParseJson(text, "f.json"); });
    // Looks for a part only, so that the rest of the parser's own wording is left open.
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
  EXPECT_EQ(ParseJson<nlohmann::ordered_json>(R"({"z": 1, "a": [{"a": 1}, {"a": 2}]})", "f.json").dump(),
            R"({"z":1,"a":[{"a":1},{"a":2}]})")
      << "equal keys in different objects are no mistake, and the ordered kind keeps the file's order";

  testing_support::TempDir dir;
  // The first argument is where the file is and the second is what messages call it; the temp path
  // must not appear.
  EXPECT_EQ(ReaderErrorOf([&] { ReadJsonFile(dir.path() / "none.json", "scenes/none.json"); }),
            "scenes/none.json: cannot be read");
  testing_support::WriteBytes(dir.path() / "x.json", "[1, 2");
  EXPECT_NE(
      ReaderErrorOf([&] { ReadJsonFile(dir.path() / "x.json", "scenes/x.json"); }).find("scenes/x.json: line 1"),
      std::string::npos)
      << "messages name the file as the caller knows it";
}

TEST(JsonReaderTest, EveryTypedLookUpNamesThePathTheNamesAndTheField) {
  // Nearly every field of the key holds a value that is wrong for the way it is read below: a word
  // for a time, one number for a pair, 1 for a bool.
  const nlohmann::json doc = ParseJson(R"({"sprites": [{"name": "Moon", "keys": [{"time": "soon", "at": [1],
      "alpha": 2, "frame": 1.5, "on": 1, "big": 1e300, "tag": 7}]}], "list": 3})",
                                       "c.json");
  const JsonReader root(doc, "c.json");
  const JsonReader sprite = root.Field("sprites").Items()[0];
  // Named() adds a note in brackets that readers taken from it carry along, while the path goes on
  // growing. The plain sprite reader has no such note, so its messages below lack the brackets.
  const JsonReader key = sprite.Named("sprite '" + sprite.Field("name").String() + "'").Field("keys").Items()[0];
  const std::string at = "c.json: sprites[0].keys[0] (sprite 'Moon'): ";
  // The error cases go from wrong kinds and ranges to absent and unknown keys. 1e300 is a valid
  // double but beyond a float, so only Float() refuses it. Items() adds the index, so the element
  // is called at[0].
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { key.Field("time").Number(); }, at + "\"time\" must be a number, not \"soon\""},
      {[&] { key.Field("at").Pair(); }, at + "\"at\" must be [x, y], not [1]"},
      {[&] { key.Field("alpha").NumberIn(0, 1); }, at + "\"alpha\" is 2, outside [0, 1]"},
      {[&] { key.Field("frame").Integer(); }, at + "\"frame\" must be a whole number, not 1.5"},
      {[&] { key.Field("on").Bool(); }, at + "\"on\" must be true or false, not 1"},
      {[&] { key.Field("big").Float(); }, at + "\"big\" is 1e+300, too large"},
      {[&] { key.StringOr("tag", ""); }, at + "\"tag\" must be a string, not 7"},
      {[&] { key.Field("ease"); }, at + "\"ease\" is missing"},
      {[&] {
         // Five of the keys are not on this list. nlohmann::json keeps its keys sorted, so "alpha"
         // is the first one met and the one reported.
         key.OnlyKeys({"time", "at"});
       },
       at + "unknown key \"alpha\" (known: time, at)"},
      {[&] { key.Field("at").Items()[0].IntegerIn(2, 4); }, at + "at[0] is 1, outside 2..4"},
      {[&] { key.Field("time").Items(); }, at + "\"time\" must be a list, not \"soon\""},
      {[&] { root.Field("list").Items(); }, "c.json: \"list\" must be a list, not 3"},
      {[&] { sprite.Field("name").ExpectObject("an object with a \"texture\""); },
       "c.json: sprites[0]: \"name\" must be an object with a \"texture\", not \"Moon\""},
      {[&] { root.Field("sprites").Items()[0].Field("name").Fail("a second sprite of this name"); },
       "c.json: sprites[0].name: a second sprite of this name"},
  };
  for (const auto& [read, expected] : cases)
    EXPECT_EQ(ReaderErrorOf(read), expected);
  // The fallback is for absent fields only: "tag" above is present with the wrong kind, and
  // StringOr() refuses it instead of falling back.
  EXPECT_EQ(key.NumberOr("missing", 0.5), 0.5) << "a field left out reads as its fallback";
  // A correct read through the same chain shows that the errors come from the values and not from
  // the way there.
  EXPECT_EQ(key.Field("at").Items()[0].Number(), 1);
}

}  // namespace
}  // namespace engine
