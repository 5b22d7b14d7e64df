/*
 * Parses JSON text and reads it through typed views whose errors are ContentErrors naming the file
 * and the place. ParseJson watches the parse to refuse duplicate keys, and ReadJsonFile feeds it a
 * file's bytes. A BasicJsonReader only points into the parsed document, so the document must
 * outlive it and the readers made from it. Find, Field, Members and Items step down to child
 * readers that carry the path so far; the typed getters check a value's kind before converting it
 * and report a mismatch through FailValue.
 */
#include "engine/io/json_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"

namespace engine {

namespace {

std::string LineAndColumn(std::string_view text, size_t byte) {
  byte = std::min(byte, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message without its exception id and its own position (ours counts columns the same way for every
// line): "syntax error while parsing object - unexpected '}'; expected string literal".
std::string ParseProblem(const std::string& what) {
  // Text with neither mark comes back whole.
  size_t start = what.find("] ");
  start = start == std::string::npos ? 0 : start + 2;
  const size_t colon = what.find(": ", start);
  return colon == std::string::npos ? what.substr(start) : what.substr(colon + 2);
}

// Follows the parse to refuse a key that an object already has, naming the object by its dotted path.
template <class J>
class DuplicateKeyWatch {
 public:
  explicit DuplicateKeyWatch(const std::string& file) : file_(file) {}

  // Called by the parser at each step. levels_ mirrors the objects and lists now open, innermost
  // last. Returning true keeps the value in the document; a duplicate leaves by exception instead.
  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, J& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        // Counted before the push, while the enclosing list is still the innermost level;
        // afterwards the count would go to the new level. The index starts at -1, so the first
        // item becomes 0.
        CountItem();
        levels_.push_back(Level{event == E::object_start, {}, {}, -1});
        break;
      case E::object_end:
      case E::array_end:
        levels_.pop_back();
        break;
      case E::key: {
        const std::string key = parsed.template get<std::string>();
        // Each open object has its own set, so the same key in a nested or neighbouring object is
        // fine.
        if (!levels_.back().keys.insert(key).second) {
          const std::string path = Path();
          throw ContentError(file_ + (path.empty() ? "" : ": " + path) + ": \"" + key +
                             "\" is written twice in one object (the second would replace the first)");
        }
        levels_.back().key = key;
        break;
      }
      case E::value:
        CountItem();
        break;
    }
    return true;
  }

 private:
  struct Level {
    bool object;
    std::set<std::string> keys;
    std::string key;  // the key whose value is being read
    long index;       // the item being read
  };
  void CountItem() {
    if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
  }
  // The path of the innermost object: every level above it names its current key or item.
  std::string Path() const {
    // Stops short of the last level, which is the object itself. In {"a": [{"b": 1, "b": 2}]} the
    // second "b" is found with three levels open, and the first two give "a[0]". For the outermost
    // object the path is empty.
    std::string path;
    for (size_t i = 0; i + 1 < levels_.size(); ++i) {
      const Level& l = levels_[i];
      if (l.object)
        path += (path.empty() ? "" : ".") + l.key;
      else
        path += "[" + std::to_string(l.index) + "]";
    }
    return path;
  }

  // Only a reference: the name must outlive the watch, as it does within ParseJson.
  const std::string& file_;
  std::vector<Level> levels_;
};

// A value as a message quotes it: short, on one line.
template <class J>
std::string Quote(const J& value) {
  // The limit includes the dots: a longer text keeps 37 bytes and gains "...".
  constexpr size_t kMax = 40;
  std::string text = value.dump();
  if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
  return text;
}

// Fifteen digits without padding: 0.1 prints as 0.1 and 10 as 10, where std::to_string would add
// zeros.
std::string Bound(double v) {
  std::ostringstream out;
  out.precision(15);
  out << v;
  return out.str();
}

}  // namespace

template <class J>
J ParseJson(std::string_view text, const std::string& file) {
  DuplicateKeyWatch<J> watch(file);
  try {
    return J::parse(text.begin(), text.end(), std::ref(watch));
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file + ": " + LineAndColumn(text, e.byte) + ": not valid JSON: " + ParseProblem(e.what()));
  }
}

template <class J>
J ReadJsonFile(const std::filesystem::path& path, const std::string& name) {
  // Binary, so that no line ending is translated and the parser sees the file's own bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(name + ": cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ContentError(name + ": cannot be read");
  return ParseJson<J>(text, name);
}

// The root reader has no container, so FailValue places its errors at the file alone.
template <class J>
BasicJsonReader<J>::BasicJsonReader(const J& document, std::string file)
    : value_(&document), file_(std::move(file)), containerWhere_(file_) {}

// The last test reads the member key_, as the parameter has been moved from by then; key_ must
// therefore be declared before containerWhere_. Items pass an empty key and so inherit their
// list's container.
template <class J>
BasicJsonReader<J>::BasicJsonReader(const J& value, const BasicJsonReader& container, std::string key,
                                    std::string segment, std::string path)
    : value_(&value),
      file_(container.file_),
      key_(std::move(key)),
      path_(std::move(path)),
      segment_(std::move(segment)),
      // An item is told in the object that holds its list: "sprites[0]: keys[1] must be an object".
      containerWhere_(key_.empty() ? container.containerWhere_ : container.Where()),
      names_(container.names_) {}

// Gives "a.json: sprites[0] (hero)", or "a.json: (hero)" when there is no path.
template <class J>
std::string BasicJsonReader<J>::Place(const std::string& file, const std::string& path, const std::string& names) {
  std::string where = file;
  if (!path.empty()) where += ": " + path;
  if (!names.empty()) where += (path.empty() ? ": (" : " (") + names + ")";
  return where;
}

template <class J>
std::string BasicJsonReader<J>::Join(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

template <class J>
std::string BasicJsonReader<J>::Where() const {
  return Place(file_, path_, names_);
}

// A member is called by its quoted key, an item by its segment, such as keys[1], and the root,
// which has neither, "the document".
template <class J>
std::string BasicJsonReader<J>::Called() const {
  if (!key_.empty()) return "\"" + key_ + "\"";
  return segment_.empty() ? "the document" : segment_;
}

// Places the error at this reader, for faults in what it contains. FailValue is for faults in the
// value itself and places them in its container: for a bad frame, file: events[0]: "frame" must
// be... Both always throw, and callers rely on not getting control back.
template <class J>
void BasicJsonReader<J>::Fail(const std::string& what) const {
  throw ContentError(Where() + ": " + what);
}

template <class J>
void BasicJsonReader<J>::FailValue(const std::string& what) const {
  throw ContentError(containerWhere_ + ": " + Called() + " " + what);
}

// Returns a copy; this reader is unchanged. Child readers inherit the names, and a second call
// appends: "a, b". The copy's containerWhere_ stays as it was, so its own FailValue does not show
// the new name.
template <class J>
BasicJsonReader<J> BasicJsonReader<J>::Named(const std::string& name) const {
  BasicJsonReader named = *this;
  named.names_ += (names_.empty() ? "" : ", ") + name;
  return named;
}

template <class J>
void BasicJsonReader<J>::ExpectObject(const std::string& shape) const {
  if (!value_->is_object()) FailValue("must be " + shape + ", not " + Quote(*value_));
}

// Stops at the first key not in the list, and names all the known ones to help with a misspelling.
template <class J>
void BasicJsonReader<J>::OnlyKeys(std::initializer_list<std::string_view> known) const {
  ExpectObject();
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
    std::string list;
    for (std::string_view k : known)
      list += (list.empty() ? "" : ", ") + std::string(k);
    Fail("unknown key \"" + it.key() + "\" (known: " + list + ")");
  }
}

template <class J>
bool BasicJsonReader<J>::Has(std::string_view key) const {
  ExpectObject();
  return value_->find(key) != value_->end();
}

// A key holding null counts as found, so the typed getters refuse it instead of treating it as
// missing.
template <class J>
std::optional<BasicJsonReader<J>> BasicJsonReader<J>::Find(std::string_view key) const {
  ExpectObject();
  auto it = value_->find(key);
  if (it == value_->end()) return std::nullopt;
  return BasicJsonReader(*it, *this, std::string(key), std::string(key), Join(key));
}

template <class J>
BasicJsonReader<J> BasicJsonReader<J>::Field(std::string_view key) const {
  std::optional<BasicJsonReader> found = Find(key);
  if (!found) Fail("\"" + std::string(key) + "\" is missing");
  // Reached only with a value, since Fail throws.
  return *found;
}

template <class J>
std::vector<BasicJsonReader<J>> BasicJsonReader<J>::Members() const {
  ExpectObject();
  std::vector<BasicJsonReader> members;
  for (auto it = value_->begin(); it != value_->end(); ++it)
    members.push_back(BasicJsonReader(*it, *this, it.key(), it.key(), Join(it.key())));
  return members;
}

// Item 1 of "keys" inside sprites[0] gets the segment "keys[1]", used when its value is refused,
// and the path "sprites[0].keys[1]", used for errors inside it. An empty list gives no readers.
template <class J>
std::vector<BasicJsonReader<J>> BasicJsonReader<J>::Items() const {
  if (!value_->is_array()) FailValue("must be a list, not " + Quote(*value_));
  std::vector<BasicJsonReader> items;
  for (size_t i = 0; i < value_->size(); ++i) {
    const std::string index = "[" + std::to_string(i) + "]";
    items.push_back(BasicJsonReader((*value_)[i], *this, "", segment_ + index, path_ + index));
  }
  return items;
}

// Does not check the kind: nlohmann gives 0 for null and 1 for a string, number or boolean.
template <class J>
size_t BasicJsonReader<J>::size() const {
  return value_->size();
}

// Whole numbers are accepted too; beyond 2^53 they may be rounded to the nearest double.
template <class J>
double BasicJsonReader<J>::Number() const {
  if (!value_->is_number()) FailValue("must be a number, not " + Quote(*value_));
  const double v = value_->template get<double>();
  if (!std::isfinite(v)) FailValue("must be a finite number");
  return v;
}

// Both ends are allowed: with 0 and 1, 1 passes and 1.5 fails with "is 1.5, outside [0, 1]".
template <class J>
double BasicJsonReader<J>::NumberIn(double lo, double hi) const {
  const double v = Number();
  if (!(v >= lo && v <= hi)) FailValue("is " + Quote(*value_) + ", outside [" + Bound(lo) + ", " + Bound(hi) + "]");
  return v;
}

template <class J>
float BasicJsonReader<J>::Float() const {
  const double v = Number();
  // Checked before the cast, as converting a double outside float's range is undefined: 1e39 stops
  // here.
  if (std::fabs(v) > std::numeric_limits<float>::max()) FailValue("is " + Quote(*value_) + ", too large");
  return static_cast<float>(v);
}

// Goes by how the number is stored, so 3.0 is refused although its value is whole.
template <class J>
int64_t BasicJsonReader<J>::Integer() const {
  if (!value_->is_number_integer()) FailValue("must be a whole number, not " + Quote(*value_));
  // The parser stores non-negative integers as unsigned; without this test 9223372036854775808
  // would come out negative.
  if (value_->is_number_unsigned() &&
      value_->template get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    FailValue("is " + Quote(*value_) + ", too large");
  return value_->template get<int64_t>();
}

template <class J>
int64_t BasicJsonReader<J>::IntegerIn(int64_t lo, int64_t hi) const {
  const int64_t v = Integer();
  if (v < lo || v > hi)
    FailValue("is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return v;
}

template <class J>
bool BasicJsonReader<J>::Bool() const {
  if (!value_->is_boolean()) FailValue("must be true or false, not " + Quote(*value_));
  return value_->template get<bool>();
}

template <class J>
std::string BasicJsonReader<J>::String() const {
  if (!value_->is_string()) FailValue("must be a string, not " + Quote(*value_));
  return value_->template get<std::string>();
}

// The shape is checked first so that the message quotes the whole pair. Going through Items then
// lets Float name the faulty half, as in world[1].
template <class J>
Vec2 BasicJsonReader<J>::Pair() const {
  const J& v = *value_;
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    FailValue("must be [x, y], not " + Quote(v));
  const std::vector<BasicJsonReader> xy = Items();
  return {xy[0].Float(), xy[1].Float()};
}

// The fallback stands in for a missing key only, and is returned unchecked; a value of the wrong
// kind still throws. BoolOr and StringOr work the same way.
template <class J>
double BasicJsonReader<J>::NumberOr(std::string_view key, double fallback) const {
  const std::optional<BasicJsonReader> found = Find(key);
  return found ? found->Number() : fallback;
}

template <class J>
bool BasicJsonReader<J>::BoolOr(std::string_view key, bool fallback) const {
  const std::optional<BasicJsonReader> found = Find(key);
  return found ? found->Bool() : fallback;
}

template <class J>
std::string BasicJsonReader<J>::StringOr(std::string_view key, const std::string& fallback) const {
  const std::optional<BasicJsonReader> found = Find(key);
  return found ? found->String() : fallback;
}

// The template bodies are in this .cpp, so other sources can link only to the instances made here;
// another document type needs its own line in each group.
template nlohmann::json ParseJson<nlohmann::json>(std::string_view, const std::string&);
template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, const std::string&);
template nlohmann::json ReadJsonFile<nlohmann::json>(const std::filesystem::path&, const std::string&);
template nlohmann::ordered_json ReadJsonFile<nlohmann::ordered_json>(const std::filesystem::path&,
                                                                     const std::string&);
template class BasicJsonReader<nlohmann::json>;
template class BasicJsonReader<nlohmann::ordered_json>;

}  // namespace engine
