#pragma once
// Reading a content file's JSON, for every reader of the game and of its build tools: the parse, and typed look-ups
// whose every mistake is a ContentError naming the file and the place in it, as a dotted path to the object that
// holds the fault, the names it is known by, then the field and what is wrong:
//   "cutscenes/boss1.json: sprites[1].keys[2] (sprite 'Moon'): \"time\" must be a number, not \"soon\""
//
// A reader is a view of one value: the document, or a value inside it reached through Field, Find, Items or
// Members. It refers to the document, which must outlive it.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace engine {

// The text as JSON. A syntax error names the line and column ("file: line 3, column 14: not valid JSON: ..."); a key
// written twice in one object is refused, because the parser would keep the second and drop the first without a
// word. `file` names the text in messages.
template <class J = nlohmann::json>
J ParseJson(std::string_view text, const std::string& file);

// The file's text as JSON, as ParseJson reads it; `name` names it in messages (often its content path).
template <class J = nlohmann::json>
J ReadJsonFile(const std::filesystem::path& path, const std::string& name);

template <class J>
class BasicJsonReader {
 public:
  // The whole document of `file`.
  BasicJsonReader(const J& document, std::string file);

  const J& json() const { return *value_; }
  const std::string& file() const { return file_; }
  // The key this value has in its object ("" for the document and for list items).
  const std::string& key() const { return key_; }
  // Where this value is: "file: path (names)", the start of a message about what it holds.
  std::string Where() const;
  [[noreturn]] void Fail(const std::string& what) const;
  // A mistake in this value itself, told where its container is: "file: keys[1]: \"time\" must be ...".
  [[noreturn]] void FailValue(const std::string& what) const;
  // The same view, known in messages also by `name` ("sprite 'Moon'"), as are the values inside it.
  BasicJsonReader Named(const std::string& name) const;

  // The shape: an object (`shape` tells what it should look like), and one whose keys are all known.
  void ExpectObject(const std::string& shape = "an object") const;
  void OnlyKeys(std::initializer_list<std::string_view> known) const;

  // What an object holds. Each expects an object; Field fails when the key is missing.
  bool Has(std::string_view key) const;
  std::optional<BasicJsonReader> Find(std::string_view key) const;
  BasicJsonReader Field(std::string_view key) const;
  // Every key and its value, in the document's order.
  std::vector<BasicJsonReader> Members() const;
  // A list's items; fails unless this is a list.
  std::vector<BasicJsonReader> Items() const;
  size_t size() const;

  // This value as a type; each fails naming the value and what it holds instead.
  double Number() const;  // finite
  double NumberIn(double lo, double hi) const;
  float Float() const;
  int64_t Integer() const;  // a whole number
  int64_t IntegerIn(int64_t lo, int64_t hi) const;
  bool Bool() const;
  std::string String() const;
  Vec2 Pair() const;  // [x, y]

  // A field that may be left out.
  double NumberOr(std::string_view key, double fallback) const;
  bool BoolOr(std::string_view key, bool fallback) const;
  std::string StringOr(std::string_view key, const std::string& fallback) const;

 private:
  BasicJsonReader(const J& value, const BasicJsonReader& container, std::string key, std::string segment,
                  std::string path);
  std::string Join(std::string_view key) const;  // the path of a field of this object
  // How this value is called in a sentence: "\"time\"" for a field, "keys[1]" for a list item.
  std::string Called() const;
  static std::string Place(const std::string& file, const std::string& path, const std::string& names);

  const J* value_;
  std::string file_;
  std::string key_;
  std::string path_;            // "sprites[1].keys[2]"; "" for the document
  std::string segment_;         // this value's last step of the path: "keys[2]", "time"
  std::string containerWhere_;  // Where() of the value that holds this one
  std::string names_;           // "sprite 'Moon'", joined with ", "
};

using JsonReader = BasicJsonReader<nlohmann::json>;
using OrderedJsonReader = BasicJsonReader<nlohmann::ordered_json>;

extern template class BasicJsonReader<nlohmann::json>;
extern template class BasicJsonReader<nlohmann::ordered_json>;

}  // namespace engine
