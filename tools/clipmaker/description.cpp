#include "tools/clipmaker/description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace clipmaker {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kMaxFrames = 10000;  // ten minutes at the default step: anything longer is a typo

const std::vector<std::pair<std::string_view, Ease>>& EaseNames() {
  static const std::vector<std::pair<std::string_view, Ease>> names = {
      {"linear", Ease::Linear},         {"step", Ease::Step},
      {"inSine", Ease::InSine},         {"outSine", Ease::OutSine},
      {"inOutSine", Ease::InOutSine},   {"inQuad", Ease::InQuad},
      {"outQuad", Ease::OutQuad},       {"inOutQuad", Ease::InOutQuad},
      {"inCubic", Ease::InCubic},       {"outCubic", Ease::OutCubic},
      {"inOutCubic", Ease::InOutCubic}, {"inBack", Ease::InBack},
      {"outBack", Ease::OutBack},       {"inOutBack", Ease::InOutBack}};
  return names;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure{file.string() + ": cannot be read"};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LineAndColumn(const std::string& text, std::size_t byte) {
  byte = std::min(byte, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// nlohmann keeps the last of two equal keys without a word; in a description that silently drops a whole track, so
// the parse is watched and the second one is refused, naming where it is.
class DuplicateKeyWatch {
 public:
  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, Json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        CountElement();
        stack_.push_back(Level{event == E::object_start, {}, {}, -1});
        break;
      case E::object_end:
      case E::array_end:
        stack_.pop_back();
        break;
      case E::key: {
        const std::string key = parsed.get<std::string>();
        if (!stack_.back().keys.insert(key).second) {
          std::string place = Path();
          place += (place.empty() ? "" : ".") + key;
          throw Failure{place + ": written twice in the same object (the second would replace the first)"};
        }
        stack_.back().key = key;
        break;
      }
      case E::value:
        CountElement();
        break;
    }
    return true;
  }

 private:
  struct Level {
    bool object;
    std::set<std::string> keys;
    std::string key;
    int index;
  };
  void CountElement() {
    if (!stack_.empty() && !stack_.back().object) ++stack_.back().index;
  }
  std::string Path() const {
    std::string path;
    for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
      const Level& l = stack_[i];
      if (l.object)
        path += (path.empty() ? "" : ".") + l.key;
      else
        path += "[" + std::to_string(l.index) + "]";
    }
    return path;
  }
  std::vector<Level> stack_;
};

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string List(const std::vector<int>& parts) {
  std::string s;
  for (int p : parts)
    s += (s.empty() ? "" : ", ") + std::to_string(p);
  return s;
}

class Reader {
 public:
  Reader(const fs::path& file, const Rig& rig) : file_(file), rig_(rig) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw Failure{file_.string() + ": " + (place.empty() ? "" : place + ": ") + what};
  }

  void OnlyKeys(const Json& j, const std::string& place, std::initializer_list<std::string_view> allowed) const {
    if (!j.is_object()) Fail(place, "expected an object {...}");
    for (const auto& [key, value] : j.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
      std::string names;
      for (std::string_view a : allowed)
        names += (names.empty() ? "" : ", ") + std::string(a);
      Fail(Join(place, key), "unknown key (expected " + names + ")");
    }
  }

  static std::string Join(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
  }
  static std::string Index(const std::string& place, std::size_t i) { return place + "[" + std::to_string(i) + "]"; }

  double Number(const Json& j, const std::string& place) const {
    if (!j.is_number()) Fail(place, "expected a number, not " + j.dump());
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(place, "expected a finite number");
    return v;
  }

  int Integer(const Json& j, const std::string& place, int lo, int hi) const {
    if (!j.is_number_integer()) Fail(place, "expected a whole number, not " + j.dump());
    const auto v = j.get<int64_t>();
    if (v < lo || v > hi)
      Fail(place, std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
  }

  std::string String(const Json& j, const std::string& place) const {
    if (!j.is_string()) Fail(place, "expected a string, not " + j.dump());
    return j.get<std::string>();
  }

  bool Bool(const Json& j, const std::string& place) const {
    if (!j.is_boolean()) Fail(place, "expected true or false, not " + j.dump());
    return j.get<bool>();
  }

  int Part(const Json& j, const std::string& place) const {
    if (!j.is_number_integer()) Fail(place, "expected a part number, not " + j.dump());
    const auto v = j.get<int64_t>();
    if (v < INT16_MIN || v > INT16_MAX || !rig_.Find(static_cast<int>(v)))
      Fail(place, "unknown part " + std::to_string(v) + " (the art of clip \"" + rig_.clip + "\" has parts " +
                      List(RigParts()) + ")");
    return static_cast<int>(v);
  }

  std::vector<int> Parts(const Json& j, const std::string& place) const {
    if (!j.is_array()) Fail(place, "expected a list of part numbers");
    std::vector<int> parts;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const int p = Part(j[i], Index(place, i));
      if (std::find(parts.begin(), parts.end(), p) != parts.end())
        Fail(Index(place, i), "part " + std::to_string(p) + " is listed twice");
      parts.push_back(p);
    }
    return parts;
  }

  // A drawing order: every part of the clip once.
  std::vector<int> Order(const Json& j, const std::string& place) const {
    std::vector<int> order = Parts(j, place);
    for (int p : RigParts())
      if (std::find(order.begin(), order.end(), p) == order.end())
        Fail(place, "part " + std::to_string(p) + " is missing: a drawing order names every part once, bottom first");
    return order;
  }

  std::vector<int> RigParts() const {
    std::vector<int> parts;
    for (const RigPart& p : rig_.parts)
      parts.push_back(p.number);
    return parts;
  }

  const Rig& rig() const { return rig_; }

 private:
  const fs::path& file_;
  const Rig& rig_;
};

Key ReadKey(const Reader& r, const Json& j, const std::string& place, int frames, bool repeats, bool isGroup) {
  if (isGroup)
    r.OnlyKeys(j, place, {"frame", "x", "y", "rotation", "scale", "scaleX", "scaleY", "alpha", "ease"});
  else
    r.OnlyKeys(j, place, {"frame", "x", "y", "rotation", "scale", "scaleX", "scaleY", "alpha", "ease", "keep"});
  Key key;
  if (!j.contains("frame")) r.Fail(place, "a key needs its \"frame\"");
  if (!j["frame"].is_number_integer()) r.Fail(Reader::Join(place, "frame"), "expected a whole frame number");
  const auto frame = j["frame"].get<int64_t>();
  if (frame < 0 || frame > frames)
    r.Fail(Reader::Join(place, "frame"), "frame " + std::to_string(frame) + " is beyond the " +
                                             (repeats ? "repeat's " : "sequence's ") + std::to_string(frames) +
                                             " frames (keys sit on 0.." + std::to_string(frames) + ")");
  key.frame = static_cast<int>(frame);
  const std::pair<const char*, Property> plain[] = {{"x", kX},           {"y", kY},           {"rotation", kRotation},
                                                    {"scaleX", kScaleX}, {"scaleY", kScaleY}, {"alpha", kAlpha}};
  for (const auto& [name, property] : plain)
    if (j.contains(name)) key.value[property] = r.Number(j[name], Reader::Join(place, name));
  if (j.contains("scale")) {
    if (j.contains("scaleX") || j.contains("scaleY"))
      r.Fail(Reader::Join(place, "scale"), "\"scale\" sets both axes; give it or scaleX/scaleY, not both");
    key.value[kScaleX] = key.value[kScaleY] = r.Number(j["scale"], Reader::Join(place, "scale"));
  }
  if (key.value[kAlpha] && (*key.value[kAlpha] < 0 || *key.value[kAlpha] > 1))
    r.Fail(Reader::Join(place, "alpha"), "alpha is an opacity from 0 to 1");
  if (key.value[kRotation] && std::fabs(*key.value[kRotation]) > INT16_MAX)
    r.Fail(Reader::Join(place, "rotation"), "more than the clip text's 16-bit whole degrees");
  if (j.contains("ease")) {
    const std::string name = r.String(j["ease"], Reader::Join(place, "ease"));
    const auto& names = EaseNames();
    const auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == name; });
    if (it == names.end()) {
      std::string known;
      for (const auto& n : names)
        known += (known.empty() ? "" : ", ") + std::string(n.first);
      r.Fail(Reader::Join(place, "ease"), "unknown ease \"" + name + "\" (" + known + ")");
    }
    key.ease = it->second;
  }
  const bool setsSomething =
      std::any_of(std::begin(key.value), std::end(key.value), [](const auto& v) { return v.has_value(); });
  if (j.contains("keep")) {
    key.keep = r.Bool(j["keep"], Reader::Join(place, "keep"));
    if (!key.keep) r.Fail(Reader::Join(place, "keep"), "write \"keep\": true or leave it out");
    if (setsSomething || j.contains("ease"))
      r.Fail(place, "a keep key leaves the part as it is, so it sets no property and no ease");
  } else if (!setsSomething) {
    r.Fail(place, "the key sets nothing (x, y, rotation, scale, scaleX, scaleY, alpha, or keep)");
  }
  return key;
}

Track ReadTrack(const Reader& r, const Json& track, const std::string& trackPlace, int frames, bool isGroup) {
  Track out;
  const Json* keys = &track;
  std::string place = trackPlace;
  if (track.is_object()) {
    r.OnlyKeys(track, place, {"repeat", "keys"});
    if (!track.contains("repeat") || !track.contains("keys"))
      r.Fail(place, "a repeating track is {\"repeat\": P, \"keys\": [...]}");
    out.repeat = r.Integer(track["repeat"], Reader::Join(place, "repeat"), 1, frames);
    frames = out.repeat;
    keys = &track["keys"];
    place = Reader::Join(place, "keys");
  }
  if (!keys->is_array() || keys->empty())
    r.Fail(place, "a track is a list of keys [{\"frame\": 0, ...}, ...] or {\"repeat\": P, \"keys\": [...]}");
  for (std::size_t i = 0; i < keys->size(); ++i) {
    Key key = ReadKey(r, (*keys)[i], Reader::Index(place, i), frames, out.repeat > 0, isGroup);
    if (!out.keys.empty() && key.frame <= out.keys.back().frame)
      r.Fail(Reader::Index(place, i) + ".frame", "frame " + std::to_string(key.frame) +
                                                     " does not come after the previous key's frame " +
                                                     std::to_string(out.keys.back().frame));
    out.keys.push_back(key);
  }
  return out;
}

Sequence ReadSequence(const Reader& r, const Json& j, const std::string& name, const std::string& place,
                      const std::vector<Group>& groups) {
  r.OnlyKeys(j, place, {"note", "frames", "loop", "hidden", "order", "tracks"});
  if (j.contains("note")) r.String(j["note"], Reader::Join(place, "note"));
  Sequence s;
  s.name = name;
  if (!j.contains("frames")) r.Fail(place, "a sequence needs its \"frames\" count");
  s.frames = r.Integer(j["frames"], Reader::Join(place, "frames"), 1, kMaxFrames);
  if (j.contains("loop")) s.loop = r.Bool(j["loop"], Reader::Join(place, "loop"));
  if (j.contains("hidden")) {
    const auto hidden = r.Parts(j["hidden"], Reader::Join(place, "hidden"));
    s.hidden.insert(hidden.begin(), hidden.end());
  }
  if (j.contains("order")) {
    const std::string at = Reader::Join(place, "order");
    const Json& o = j["order"];
    if (!o.is_array() || o.empty())
      r.Fail(at, "expected a drawing order [part, ...] or changes [{\"frame\": k, \"order\": [...]}, ...]");
    if (o[0].is_number()) {
      s.order.push_back(OrderChange{0, r.Order(o, at)});
    } else {
      for (std::size_t i = 0; i < o.size(); ++i) {
        const std::string ci = Reader::Index(at, i);
        r.OnlyKeys(o[i], ci, {"frame", "order"});
        if (!o[i].contains("frame") || !o[i].contains("order"))
          r.Fail(ci, "an order change is {\"frame\", \"order\"}");
        OrderChange change{r.Integer(o[i]["frame"], ci + ".frame", 0, s.frames - 1),
                           r.Order(o[i]["order"], ci + ".order")};
        if (!s.order.empty() && change.frame <= s.order.back().frame)
          r.Fail(ci + ".frame", "does not come after the previous change's frame");
        s.order.push_back(std::move(change));
      }
    }
  }
  if (j.contains("tracks")) {
    const std::string at = Reader::Join(place, "tracks");
    if (!j["tracks"].is_object()) r.Fail(at, "expected {\"part or group\": [keys], ...}");
    for (const auto& [target, keys] : j["tracks"].items()) {
      const std::string tp = Reader::Join(at, target);
      const auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == target; });
      if (group != groups.end()) {
        s.groupTracks[static_cast<std::size_t>(group - groups.begin())] = ReadTrack(r, keys, tp, s.frames, true);
        continue;
      }
      const auto number = ParseInt(target);
      if (!number || !r.rig().Find(*number)) {
        std::string groupNames;
        for (const Group& g : groups)
          groupNames += ", " + g.name;
        r.Fail(tp, "unknown part or group \"" + target + "\" (parts " + List(r.RigParts()) + groupNames + ")");
      }
      if (s.hidden.contains(*number))
        r.Fail(tp, "part " + target + " is hidden in this sequence, so a track for it would never show");
      s.partTracks[*number] = ReadTrack(r, keys, tp, s.frames, false);
    }
  }
  return s;
}

bool IsSequenceNameSafe(const std::string& name) {
  // The clip text's separators, and line breaks, which the parser would keep as part of a name.
  return !name.empty() && name.find_first_of("@*#$\r\n") == std::string::npos;
}

Sequence RestSequence(const std::string& name, bool everyPartShown) {
  Sequence s;
  s.name = name;
  s.frames = 1;
  s.everyPartShown = everyPartShown;
  return s;
}

void AddRestSequences(Description& d) {
  // "first" leads: a clip returns to it, and a reader of the text sees the rest pose first.
  const auto has = [&](const char* name) {
    return std::any_of(d.sequences.begin(), d.sequences.end(), [&](const Sequence& s) { return s.name == name; });
  };
  if (!has("parts")) d.sequences.insert(d.sequences.begin(), RestSequence("parts", true));
  if (!has("first")) d.sequences.insert(d.sequences.begin(), RestSequence("first", false));
}

std::vector<int> AscendingParts(const Rig& rig) {
  std::vector<int> order;
  for (const RigPart& p : rig.parts)
    order.push_back(p.number);
  return order;
}

}  // namespace

double Apply(Ease ease, double t) {
  constexpr double pi = std::numbers::pi;
  constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
  const double u = 1 - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Step:
      return t < 1 ? 0 : 1;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - u * u;
    case Ease::InOutQuad:
      return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                     : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
  }
  return t;
}

const std::vector<std::string>& ClipSortingLayers() {
  static const std::vector<std::string> layers = {
      "Default", "Triggers", "Static", "Dynamic_1", "Dynamic_2", "Monsters",   "Blobs", "DestroyingBricks",
      "Bombs",   "Pieces",   "Blood",  "Fire",      "Explosion", "CannonDulo", "Cannon"};
  return layers;
}

Description RestDescription(const Rig& rig) {
  Description d;
  d.clip = rig.clip;
  d.order = AscendingParts(rig);
  if (!rig.isStatic) AddRestSequences(d);
  return d;
}

Description ReadDescription(const fs::path& file, const Rig& rig, const std::vector<std::string>& projectLayers) {
  const std::string text = ReadFile(file);
  Json j;
  try {
    DuplicateKeyWatch watch;
    j = Json::parse(text, std::ref(watch));
  } catch (const nlohmann::json::parse_error& e) {
    throw Failure{file.string() + ":" + LineAndColumn(text, e.byte) + ": malformed JSON: " + e.what()};
  } catch (const Failure& f) {
    throw Failure{file.string() + ": " + f.message};
  }
  const Reader r(file, rig);
  Description d;
  d.file = file;
  d.order = AscendingParts(rig);
  if (rig.isStatic)
    r.OnlyKeys(j, "", {"clip", "note", "component", "sortingLayer"});
  else
    r.OnlyKeys(
        j, "",
        {"clip", "note", "component", "sortingLayer", "parts", "hiddenAtRest", "order", "groups", "sequences"});
  if (j.contains("note")) r.String(j["note"], "note");

  if (!j.contains("clip")) r.Fail("", "no \"clip\": the description names its clip");
  d.clip = r.String(j["clip"], "clip");
  if (d.clip != rig.clip)
    r.Fail("clip",
           "\"" + d.clip + "\" but the art folder is " + rig.folder.string() + " (clip \"" + rig.clip + "\")");

  if (j.contains("component")) {
    d.component = r.String(j["component"], "component");
    if (d.component.empty()) r.Fail("component", "an empty name (leave the key out for the plain clip base)");
  }
  if (j.contains("sortingLayer")) {
    d.sortingLayer = r.String(j["sortingLayer"], "sortingLayer");
    const auto& clipLayers = ClipSortingLayers();
    const bool known = std::find(clipLayers.begin(), clipLayers.end(), d.sortingLayer) != clipLayers.end() ||
                       std::find(projectLayers.begin(), projectLayers.end(), d.sortingLayer) != projectLayers.end();
    if (!known) {
      std::string names;
      for (const auto& l : clipLayers)
        names += (names.empty() ? "" : ", ") + l;
      r.Fail("sortingLayer", "unknown sorting layer \"" + d.sortingLayer + "\" (the clip layers " + names +
                                 ", or a sorting layer of project.json)");
    }
  }
  if (rig.isStatic) return d;

  if (j.contains("parts")) {
    std::vector<int> listed = r.Parts(j["parts"], "parts");
    std::sort(listed.begin(), listed.end());
    if (listed != r.RigParts())
      r.Fail("parts", "lists " + List(listed) + " but the art has parts " + List(r.RigParts()));
  }
  if (j.contains("hiddenAtRest")) {
    const auto hidden = r.Parts(j["hiddenAtRest"], "hiddenAtRest");
    d.hiddenAtRest.insert(hidden.begin(), hidden.end());
  }
  if (j.contains("order")) d.order = r.Order(j["order"], "order");
  if (j.contains("groups")) {
    if (!j["groups"].is_object()) r.Fail("groups", "expected {\"name\": {\"parts\": [...], \"pivot\": [x, y]}, ...}");
    for (const auto& [name, g] : j["groups"].items()) {
      const std::string place = "groups." + name;
      if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-')
        r.Fail(place, "a group's name must not look like a part number");
      r.OnlyKeys(g, place, {"parts", "pivot"});
      if (!g.contains("parts")) r.Fail(place, "a group needs its \"parts\"");
      Group group;
      group.name = name;
      group.parts = r.Parts(g["parts"], place + ".parts");
      if (g.contains("pivot")) {
        const Json& p = g["pivot"];
        if (!p.is_array() || p.size() != 2) r.Fail(place + ".pivot", "expected [x, y] in world units");
        group.pivotX = r.Number(p[0], place + ".pivot[0]");
        group.pivotY = r.Number(p[1], place + ".pivot[1]");
      }
      d.groups.push_back(std::move(group));
    }
  }
  if (j.contains("sequences")) {
    if (!j["sequences"].is_object()) r.Fail("sequences", "expected {\"name\": {\"frames\": N, ...}, ...}");
    for (const auto& [name, s] : j["sequences"].items()) {
      const std::string place = "sequences." + name;
      if (!IsSequenceNameSafe(name))
        r.Fail(place,
               "a sequence name must not be empty nor hold @ * # $ or a line break (the clip text's "
               "separators)");
      d.sequences.push_back(ReadSequence(r, s, name, place, d.groups));
    }
  }
  AddRestSequences(d);
  return d;
}

}  // namespace clipmaker
