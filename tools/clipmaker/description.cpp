/*
 * Reads a clip's JSON description into a Description, checking it against the rig and reporting a
 * mistake at the node that holds it. ReadDescription goes from the clip's own settings to the
 * drawing order and groups, and last to the sequences, because their tracks refer to groups by
 * index. ReadSequence, ReadTrack and ReadKey pass the allowed frame range down, and a repeating
 * track shortens it to its own period. RestDescription builds the same structure without a file.
 * Apply holds the curves that turn progress between two keys into a blend factor.
 */
#include "tools/clipmaker/description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/json_reader.h"

namespace clipmaker {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Node = engine::OrderedJsonReader;

namespace {

constexpr int kMaxFrames = 10000;  // ten minutes at the default step: anything longer is a typo

// The table serves both the lookup and the list of known names in the error message, so an ease
// added here appears in both.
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

// Accepts the whole text or nothing: "7" and "-3" pass, while "", "07", "+7" and "7a" do not. Were
// "07" accepted, a track under it would overwrite the one under "7", since both would land on part
// 7.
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

// The lists of parts a description names, checked against the parts of the clip's art.
class PartReader {
 public:
  explicit PartReader(const Rig& rig) : rig_(rig) {}

  // The range is checked on the 64-bit value before the cast to int, so a huge number cannot wrap
  // round into a valid part. Like the other readers here, it counts on Fail not returning.
  int Part(const Node& j) const {
    const int64_t v = j.Integer();
    if (v < INT16_MIN || v > INT16_MAX || !rig_.Find(static_cast<int>(v)))
      j.Fail("unknown part " + std::to_string(v) + " (the art of clip \"" + rig_.clip + "\" has parts " +
             List(RigParts()) + ")");
    return static_cast<int>(v);
  }

  // Keeps the order of the file, which matters to Order; callers that need a set or a sorted list
  // make their own.
  std::vector<int> Parts(const Node& j) const {
    std::vector<int> parts;
    for (const Node& item : j.Items()) {
      const int p = Part(item);
      if (std::find(parts.begin(), parts.end(), p) != parts.end())
        item.Fail("part " + std::to_string(p) + " is listed twice");
      parts.push_back(p);
    }
    return parts;
  }

  // A drawing order: every part of the clip once.
  std::vector<int> Order(const Node& j) const {
    // Parts has already refused unknown and repeated numbers, so looking for missing ones is
    // enough to prove that each part appears exactly once. With parts 1, 2 and 3, the list [3, 1]
    // fails on 2.
    std::vector<int> order = Parts(j);
    for (int p : RigParts())
      if (std::find(order.begin(), order.end(), p) == order.end())
        j.Fail("part " + std::to_string(p) + " is missing: a drawing order names every part once, bottom first");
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
  // Held by reference: the rig must outlive the reader.
  const Rig& rig_;
};

// Reads one key; frames is the length of the sequence, or of the period when the track repeats.
// Only part tracks may use "keep", as a group has no keep form.
Key ReadKey(const Node& j, int frames, bool repeats, bool isGroup) {
  if (isGroup)
    j.OnlyKeys({"frame", "x", "y", "rotation", "scale", "scaleX", "scaleY", "alpha", "ease"});
  else
    j.OnlyKeys({"frame", "x", "y", "rotation", "scale", "scaleX", "scaleY", "alpha", "ease", "keep"});
  Key key;
  if (!j.Has("frame")) j.Fail("a key needs its \"frame\"");
  const Node frame = j.Field("frame");
  const int64_t at = frame.Integer();
  // A key may sit on frames itself, one past the last baked frame, to give the motion a target. In
  // a 10-frame sequence with linear x keys of 0 at frame 0 and 10 at frame 10, frame 9 bakes as 9
  // and the value 10 is not reached.
  if (at < 0 || at > frames)
    frame.FailValue("is " + std::to_string(at) + ", beyond the " + (repeats ? "repeat's " : "sequence's ") +
                    std::to_string(frames) + " frames (keys sit on 0.." + std::to_string(frames) + ")");
  key.frame = static_cast<int>(at);
  const std::pair<const char*, Property> plain[] = {{"x", kX},           {"y", kY},           {"rotation", kRotation},
                                                    {"scaleX", kScaleX}, {"scaleY", kScaleY}, {"alpha", kAlpha}};
  for (const auto& [name, property] : plain)
    if (const auto v = j.Find(name)) key.value[property] = v->Number();
  // Shorthand for both axes. Giving it together with one axis is refused, since one value would
  // silently replace the other.
  if (const auto scale = j.Find("scale")) {
    if (j.Has("scaleX") || j.Has("scaleY")) scale->FailValue("sets both axes; give it or scaleX/scaleY, not both");
    key.value[kScaleX] = key.value[kScaleY] = scale->Number();
  }
  if (key.value[kAlpha] && (*key.value[kAlpha] < 0 || *key.value[kAlpha] > 1))
    j.Field("alpha").FailValue("is an opacity from 0 to 1");
  // Limits a single key only. Turns of a part and its groups are added while baking, where the sum
  // is checked again.
  if (key.value[kRotation] && std::fabs(*key.value[kRotation]) > INT16_MAX)
    j.Field("rotation").FailValue("is more than the clip text's 16-bit whole degrees");
  if (const auto ease = j.Find("ease")) {
    const std::string name = ease->String();
    const auto& names = EaseNames();
    const auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == name; });
    if (it == names.end()) {
      std::string known;
      for (const auto& n : names)
        known += (known.empty() ? "" : ", ") + std::string(n.first);
      j.Fail("unknown ease \"" + name + "\" (" + known + ")");
    }
    key.ease = it->second;
  }
  // Worked out after "scale" has been spread over the two axes, so a key with only "scale" counts
  // as setting something. A key with only an ease does not.
  const bool setsSomething =
      std::any_of(std::begin(key.value), std::end(key.value), [](const auto& v) { return v.has_value(); });
  if (const auto keep = j.Find("keep")) {
    key.keep = keep->Bool();
    // False is refused rather than ignored, so a key has one way to say that it does not keep the
    // part.
    if (!key.keep) keep->FailValue("is false: write \"keep\": true or leave it out");
    if (setsSomething || j.Has("ease"))
      j.Fail("a keep key leaves the part as it is, so it sets no property and no ease");
  } else if (!setsSomething) {
    j.Fail("the key sets nothing (x, y, rotation, scale, scaleX, scaleY, alpha, or keep)");
  }
  return key;
}

// Accepts a bare list of keys or an object with a repeat period, and returns at least one key in
// either case.
Track ReadTrack(const Node& track, int frames, bool isGroup) {
  Track out;
  std::optional<Node> keys = track;
  if (track.json().is_object()) {
    track.OnlyKeys({"repeat", "keys"});
    if (!track.Has("repeat") || !track.Has("keys"))
      track.Fail("a repeating track is {\"repeat\": P, \"keys\": [...]}");
    out.repeat = static_cast<int>(track.Field("repeat").IntegerIn(1, frames));
    // From here on the keys are held to the period, not the sequence: repeat 8 in a 40-frame
    // sequence allows frames 0 to 8.
    frames = out.repeat;
    keys = track.Field("keys");
  }
  if (!keys->json().is_array() || keys->size() == 0)
    keys->FailValue("must be a list of keys [{\"frame\": 0, ...}, ...] or {\"repeat\": P, \"keys\": [...]}");
  for (const Node& k : keys->Items()) {
    Key key = ReadKey(k, frames, out.repeat > 0, isGroup);
    // Frames must rise strictly. The sampler picks neighbours by position in the list and divides
    // by the distance between them, which two keys on one frame would make zero.
    if (!out.keys.empty() && key.frame <= out.keys.back().frame)
      k.Field("frame").FailValue("is " + std::to_string(key.frame) +
                                 ", which does not come after the previous key's frame " +
                                 std::to_string(out.keys.back().frame));
    out.keys.push_back(key);
  }
  return out;
}

// The order of reading matters: "frames" bounds the order changes and keys, and "hidden" must be
// known before the tracks are checked against it. The groups must be complete, as tracks store
// positions in that list.
Sequence ReadSequence(const PartReader& r, const Node& j, const std::string& name, const std::vector<Group>& groups) {
  j.OnlyKeys({"note", "frames", "loop", "hidden", "order", "tracks"});
  if (const auto note = j.Find("note")) note->String();
  Sequence s;
  s.name = name;
  if (!j.Has("frames")) j.Fail("a sequence needs its \"frames\" count");
  s.frames = static_cast<int>(j.Field("frames").IntegerIn(1, kMaxFrames));
  s.loop = j.BoolOr("loop", s.loop);
  if (const auto hiddenList = j.Find("hidden")) {
    const auto hidden = r.Parts(*hiddenList);
    s.hidden.insert(hidden.begin(), hidden.end());
  }
  if (const auto o = j.Find("order")) {
    if (!o->json().is_array() || o->size() == 0)
      o->FailValue("must be a drawing order [part, ...] or changes [{\"frame\": k, \"order\": [...]}, ...]");
    // The first element decides the form. A plain list of parts becomes a single change at frame 0
    // and so replaces the description's order for the whole sequence.
    if (o->json()[0].is_number()) {
      s.order.push_back(OrderChange{0, r.Order(*o)});
    } else {
      for (const Node& c : o->Items()) {
        c.OnlyKeys({"frame", "order"});
        if (!c.Has("frame") || !c.Has("order")) c.Fail("an order change is {\"frame\", \"order\"}");
        // Unlike a key, a change may not sit on the end frame: nothing is interpolated towards it,
        // so it would never be seen.
        OrderChange change{static_cast<int>(c.Field("frame").IntegerIn(0, s.frames - 1)), r.Order(c.Field("order"))};
        if (!s.order.empty() && change.frame <= s.order.back().frame)
          c.Field("frame").FailValue("does not come after the previous change's frame");
        s.order.push_back(std::move(change));
      }
    }
  }
  if (const auto tracks = j.Find("tracks")) {
    tracks->ExpectObject("{\"part or group\": [keys], ...}");
    for (const Node& keys : tracks->Members()) {
      const std::string& target = keys.key();
      // Group names are tried before part numbers. The two cannot clash, because ReadDescription
      // refuses group names that begin with a digit or a minus sign.
      const auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == target; });
      if (group != groups.end()) {
        // Stored under the group's index, which baking uses to look it up in Description::groups;
        // reordering that list afterwards would move tracks to other groups.
        s.groupTracks[static_cast<std::size_t>(group - groups.begin())] = ReadTrack(keys, s.frames, true);
        continue;
      }
      const auto number = ParseInt(target);
      if (!number || !r.rig().Find(*number)) {
        std::string groupNames;
        for (const Group& g : groups)
          groupNames += ", " + g.name;
        tracks->Fail("unknown part or group \"" + target + "\" (parts " + List(r.RigParts()) + groupNames + ")");
      }
      if (s.hidden.contains(*number))
        tracks->Fail("part " + target + " is hidden in this sequence, so a track for it would never show");
      s.partTracks[*number] = ReadTrack(keys, s.frames, false);
    }
  }
  return s;
}

bool IsSequenceNameSafe(const std::string& name) {
  // The clip text's separators, and line breaks, which the parser would keep as part of a name.
  return !name.empty() && name.find_first_of("@*#$\r\n") == std::string::npos;
}

// One frame without tracks, so parts stand at rest. With everyPartShown, baking also ignores
// hiddenAtRest and shows those parts at full opacity.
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
  // Both insert at the front, so "first" has to come second to end up leading: a lone "idle"
  // becomes first, parts, idle. A sequence the description defines under either name is kept where
  // it stands.
  if (!has("parts")) d.sequences.insert(d.sequences.begin(), RestSequence("parts", true));
  if (!has("first")) d.sequences.insert(d.sequences.begin(), RestSequence("first", false));
}

// Copies the rig's order without sorting, so the result is ascending only if rig.parts is.
std::vector<int> AscendingParts(const Rig& rig) {
  std::vector<int> order;
  for (const RigPart& p : rig.parts)
    order.push_back(p.number);
  return order;
}

}  // namespace

// Maps 0 to 0 and 1 to 1 for each ease, up to rounding, so a key's value is met at its frame. The
// back eases leave that range in between: InBack at 0.5 gives about -0.088, so a move from 0 to
// 100 first dips to about -8.8.
double Apply(Ease ease, double t) {
  constexpr double pi = std::numbers::pi;
  // c3 is c1 + 1 so that InBack ends on c3 - c1 = 1; changing c1 alters the overshoot but not the
  // end points.
  constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
  const double u = 1 - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    // Holds the previous key's value until the frame of this key, as sampling passes a t below 1
    // before that.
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
    // The halves meet at 0.5: the first gives ((c2 + 1) - c2) / 2 and the second (-1 + 2) / 2.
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

// A static rig gets no sequences at all, so baking its description yields an empty list.
Description RestDescription(const Rig& rig) {
  Description d;
  d.clip = rig.clip;
  d.order = AscendingParts(rig);
  if (!rig.isStatic) AddRestSequences(d);
  return d;
}

Description ReadDescription(const fs::path& file, const Rig& rig, const std::vector<std::string>& projectLayers) {
  const Json doc = engine::ReadJsonFile<Json>(file, file.string());
  const Node j(doc, file.string());
  const PartReader r(rig);
  Description d;
  d.file = file;
  d.order = AscendingParts(rig);
  // A static clip accepts fewer keys, so "sequences" or "groups" in its description is an error
  // instead of being read past.
  if (rig.isStatic)
    j.OnlyKeys({"clip", "note", "component", "sortingLayer"});
  else
    j.OnlyKeys(
        {"clip", "note", "component", "sortingLayer", "parts", "hiddenAtRest", "order", "groups", "sequences"});
  if (const auto note = j.Find("note")) note->String();

  if (!j.Has("clip")) j.Fail("no \"clip\": the description names its clip");
  const Node clip = j.Field("clip");
  d.clip = clip.String();
  // Catches a description that was copied or moved to another clip's art without changing its
  // name.
  if (d.clip != rig.clip)
    clip.FailValue("is \"" + d.clip + "\" but the art folder is " + rig.folder.string() + " (clip \"" + rig.clip +
                   "\")");

  if (const auto component = j.Find("component")) {
    d.component = component->String();
    if (d.component.empty()) component->FailValue("is empty (leave the key out for the plain clip base)");
  }
  if (const auto layer = j.Find("sortingLayer")) {
    d.sortingLayer = layer->String();
    const auto& clipLayers = ClipSortingLayers();
    const bool known = std::find(clipLayers.begin(), clipLayers.end(), d.sortingLayer) != clipLayers.end() ||
                       std::find(projectLayers.begin(), projectLayers.end(), d.sortingLayer) != projectLayers.end();
    if (!known) {
      std::string names;
      for (const auto& l : clipLayers)
        names += (names.empty() ? "" : ", ") + l;
      layer->FailValue("names an unknown sorting layer \"" + d.sortingLayer + "\" (the clip layers " + names +
                       ", or a sorting layer of project.json)");
    }
  }
  // Leaves before the rest sequences are added, which matches RestDescription for a static rig.
  if (rig.isStatic) return d;

  if (const auto parts = j.Find("parts")) {
    std::vector<int> listed = r.Parts(*parts);
    // Sorted so that the file may list the parts in any order. "parts" is only a cross-check
    // against the art, and nothing from it is stored.
    std::sort(listed.begin(), listed.end());
    if (listed != r.RigParts())
      parts->FailValue("lists " + List(listed) + " but the art has parts " + List(r.RigParts()));
  }
  if (const auto hiddenList = j.Find("hiddenAtRest")) {
    const auto hidden = r.Parts(*hiddenList);
    d.hiddenAtRest.insert(hidden.begin(), hidden.end());
  }
  if (const auto order = j.Find("order")) d.order = r.Order(*order);
  if (const auto groups = j.Find("groups")) {
    groups->ExpectObject("{\"name\": {\"parts\": [...], \"pivot\": [x, y]}, ...}");
    for (const Node& g : groups->Members()) {
      const std::string& name = g.key();
      // Track keys name either a group or a part, so a name such as "2arms" or "-left" is refused
      // even though it is not a whole number.
      if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-')
        g.Fail("a group's name must not look like a part number");
      g.OnlyKeys({"parts", "pivot"});
      if (!g.Has("parts")) g.Fail("a group needs its \"parts\"");
      Group group;
      group.name = name;
      group.parts = r.Parts(g.Field("parts"));
      if (const auto pivot = g.Find("pivot")) {
        // Read as doubles, not as a Vec2: the pivot is written back into the clip text at full precision.
        if (!pivot->json().is_array() || pivot->size() != 2) pivot->FailValue("must be [x, y] in world units");
        const std::vector<Node> xy = pivot->Items();
        group.pivotX = xy[0].Number();
        group.pivotY = xy[1].Number();
      }
      d.groups.push_back(std::move(group));
    }
  }
  if (const auto sequences = j.Find("sequences")) {
    sequences->ExpectObject("{\"name\": {\"frames\": N, ...}, ...}");
    for (const Node& sequence : sequences->Members()) {
      if (!IsSequenceNameSafe(sequence.key()))
        sequence.Fail(
            "a sequence name must not be empty nor hold @ * # $ or a line break (the clip text's separators)");
      d.sequences.push_back(ReadSequence(r, sequence, sequence.key(), d.groups));
    }
  }
  // Runs last because it looks at the names already read; adding the rest sequences earlier would
  // duplicate a "first" or "parts" from the file.
  AddRestSequences(d);
  return d;
}

}  // namespace clipmaker
