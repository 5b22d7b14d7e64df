/*
 * Turns the JSON text of an animation file into states with tracks, events and transitions, and
 * samples a track's value at a given time. Parse goes over the states twice: the first pass
 * records the names, so that the second can turn a transition's target into an index wherever that
 * state stands in the file. Playback relies on what is established here: key lists that are not
 * empty and run in time order, events sorted by time, and target indices that are in range.
 */
#include "engine/anim/animation_controller.h"

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/io/json_reader.h"
#include "engine/io/resources.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Serves both directions: ReadTrack looks up a property by its name in files, PropertyName goes
// from the value back to the name. A new property needs an entry and a higher count; a count above
// the number of entries would add blank ones, with an empty name and the value LocalPositionX.
constexpr std::array<std::pair<std::string_view, AnimProperty>, 8> kProperties{{
    {"localPosition.x", AnimProperty::LocalPositionX},
    {"localPosition.y", AnimProperty::LocalPositionY},
    {"localScale.x", AnimProperty::LocalScaleX},
    {"localScale.y", AnimProperty::LocalScaleY},
    {"localRotation.z", AnimProperty::LocalRotationZ},
    {"alpha", AnimProperty::Alpha},
    {"active", AnimProperty::Active},
    {"enabled", AnimProperty::Enabled},
}};

std::string_view PropertyName(AnimProperty p) {
  for (const auto& [n, v] : kProperties) {
    if (v == p) return n;
  }
  return "?";
}

AnimTrack ReadTrack(const JsonReader& j) {
  j.OnlyKeys({"path", "property", "component", "ease", "keys"});
  AnimTrack track;
  track.path = j.StringOr("path", "");
  const auto prop = j.Find("property");
  if (!prop) j.Fail("a track needs a \"property\"");
  const std::string name = prop->String();
  auto found = std::find_if(kProperties.begin(), kProperties.end(), [&](const auto& e) { return e.first == name; });
  // The message lists the names from the table just searched, so it stays in step with what is
  // accepted.
  if (found == kProperties.end()) {
    std::string known;
    for (const auto& e : kProperties)
      known += (known.empty() ? "" : ", ") + std::string(e.first);
    j.Fail("unknown property \"" + name + "\" (known: " + known + ")");
  }
  track.property = found->second;
  track.component = j.StringOr("component", "");
  // An object can carry several components, so the type to switch must be given. An alpha track
  // may leave it out, and the animator then takes the first tintable component.
  if (track.property == AnimProperty::Enabled && track.component.empty()) {
    j.Fail("an \"enabled\" track needs the \"component\" type it switches");
  }
  if (!track.component.empty() && track.property != AnimProperty::Enabled && track.property != AnimProperty::Alpha) {
    j.Fail("\"component\" applies only to \"enabled\" and \"alpha\" tracks");
  }
  if (const auto e = j.Find("ease")) {
    // Sample returns a flag's earlier key before it gets to the curve, so an ease would have no
    // effect.
    if (track.IsFlag()) j.Fail("a flag track steps from key to key and takes no \"ease\"");
    const std::string ease = e->String();
    track.ease = FindEase(ease);
    if (!track.ease) j.Fail("unknown ease \"" + ease + "\"");
  }
  const auto keys = j.Find("keys");
  if (!keys || keys->size() == 0) j.Fail("a track needs a non-empty \"keys\" list of [time, value]");
  for (const JsonReader& k : keys->Items()) {
    if (!k.json().is_array() || k.size() != 2) k.FailValue("must be [time, value]");
    const std::vector<JsonReader> pair = k.Items();
    AnimKey out;
    out.time = pair[0].Float();
    if (out.time < 0) k.FailValue("has a negative time");
    // Sample's binary search needs this order. Equal times are allowed and make a jump: with keys
    // at 0, 0.2, 0.2 and 1, the value at 0.2 comes from the second of the pair.
    if (!track.keys.empty() && out.time < track.keys.back().time) k.FailValue("is earlier than the key before it");
    // Flags are booleans in the file but are stored as 1 or 0, so both kinds of track share
    // AnimKey.
    out.value = track.IsFlag() ? (pair[1].Bool() ? 1.0f : 0.0f) : pair[1].Float();
    track.keys.push_back(out);
  }
  return track;
}

// A track is known in messages by what it animates, which a designer finds faster than its index.
JsonReader NamedTrack(const JsonReader& j) {
  j.ExpectObject();
  const auto property = j.Find("property");
  // A missing or non-string property is left for ReadTrack to report; here it only means that
  // there is no name to add.
  if (!property || !property->json().is_string()) return j;
  return j.Named("path '" + j.StringOr("path", "") + "', property '" + property->String() + "'");
}

}  // namespace

// Clamps outside the keys, steps for flags and interpolates for numbers. With keys [0, -3] and
// [0.5, 0] and a linear ease, t = 0.25 gives e = 0.5 and the value -3 + 3 * 0.5 = -1.5.
float AnimTrack::Sample(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The first key later than t; the one before it is at or before t.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
  // Both neighbours exist: the returns above leave t strictly between the first and the last key
  // time, so next is neither begin nor end.
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  if (IsFlag() || b.time <= a.time) return a.value;
  const float e = ApplyEase(ease, (t - a.time) / (b.time - a.time));
  return a.value + (b.value - a.value) * e;
}

std::string AnimTrack::Describe() const {
  return "path '" + path + "', property '" + std::string(PropertyName(property)) + "'";
}

// An empty trigger marks the end transition. Parse admits at most one per state, so the first
// match is the only one.
const AnimTransition* AnimState::atEnd() const {
  for (const auto& t : transitions) {
    if (t.trigger.empty()) return &t;
  }
  return nullptr;
}

// The index is the state's position in the file, which transitions and the animator store in place
// of the name.
int AnimationController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

AnimationController AnimationController::Parse(std::string_view text, std::string file) {
  const Json doc = ParseJson(text, file);
  const JsonReader root(doc, file);
  root.ExpectObject("an object with \"states\"");
  root.OnlyKeys({"defaultState", "states"});
  const JsonReader statesList = root.Field("states");
  const std::vector<JsonReader> states = statesList.Items();
  if (states.empty()) statesList.FailValue("must list at least one state");

  AnimationController c;
  c.file_ = std::move(file);
  // Names first: transitions may point at states further down the file.
  std::vector<JsonReader> named;
  for (const JsonReader& s : states) {
    s.ExpectObject("an object with a \"name\"");
    AnimState state;
    state.name = s.Field("name").String();
    if (state.name.empty()) s.Field("name").FailValue("must not be empty");
    named.push_back(s.Named("state '" + state.name + "'"));
    // Must run before the push_back below, or the state would find itself and count as its own
    // duplicate.
    if (c.FindState(state.name) >= 0) named.back().Fail("a second state of this name");
    c.states_.push_back(std::move(state));
  }
  for (size_t i = 0; i < named.size(); ++i) {
    const JsonReader& s = named[i];
    // named and states_ were filled in step, so index i means the same state in both. This pass
    // adds no states, which keeps the reference valid.
    AnimState& state = c.states_[i];
    s.OnlyKeys({"name", "length", "loop", "speed", "tracks", "events", "transitions"});
    float last = 0;
    if (const auto tracks = s.Find("tracks")) {
      for (const JsonReader& t : tracks->Items()) {
        state.tracks.push_back(ReadTrack(NamedTrack(t)));
        // ReadTrack guarantees at least one key and time order, so the back key exists and is the
        // track's latest.
        last = std::max(last, state.tracks.back().keys.back().time);
      }
    }
    if (const auto events = s.Find("events")) {
      for (const JsonReader& e : events->Items()) {
        e.ExpectObject("{\"time\": t, \"method\": name}");
        e.OnlyKeys({"time", "method"});
        if (!e.Has("time") || !e.Has("method")) e.Fail("an event needs a \"time\" and a \"method\"");
        AnimEvent ev{e.Field("time").Float(), e.Field("method").String()};
        if (ev.time < 0) e.Field("time").FailValue("must not be negative");
        if (ev.method.empty()) e.Field("method").FailValue("must not be empty");
        last = std::max(last, ev.time);
        state.events.push_back(std::move(ev));
      }
      // Events may be listed in any order, but FireEvents stops at the first one beyond its step.
      // The stable sort keeps file order among events of equal time.
      std::stable_sort(state.events.begin(), state.events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // Keys up to 0.5 and an event at 0.8 give a length of 0.8. An explicit length replaces this
    // even when it is shorter; playback then stops there, and events after it do not fire.
    state.length = last;
    if (const auto len = s.Find("length")) {
      state.length = len->Float();
      if (state.length < 0) len->FailValue("must not be negative");
    }
    state.loop = s.BoolOr("loop", state.loop);
    if (const auto speed = s.Find("speed")) state.speed = speed->Float();
    if (const auto transitions = s.Find("transitions")) {
      for (const JsonReader& t : transitions->Items()) {
        t.ExpectObject("{\"to\": state, \"trigger\": name} or {\"to\", \"atEnd\"}");
        t.OnlyKeys({"to", "trigger", "atEnd"});
        const JsonReader toField = t.Field("to");
        const std::string to = toField.String();
        AnimTransition tr;
        tr.to = c.FindState(to);
        if (tr.to < 0) toField.FailValue("names no state of this file: \"" + to + "\"");
        const bool atEnd = t.BoolOr("atEnd", false);
        tr.trigger = t.StringOr("trigger", "");
        // Equal sides mean that both or neither were given: atEnd with the trigger "hide" is true
        // == true, and an empty transition is false == false. Exactly one of them passes.
        if (atEnd == !tr.trigger.empty()) t.Fail("a transition needs either a \"trigger\" or \"atEnd\": true");
        // The new transition is not in the list yet, so atEnd() sees only those read before it.
        if (atEnd && state.atEnd()) t.Fail("a state has at most one transition at its end");
        state.transitions.push_back(std::move(tr));
      }
    }
  }
  // Without this field default_ stays 0, the first state, which exists because an empty list was
  // refused above.
  if (const auto d = root.Find("defaultState")) {
    const std::string name = d->String();
    c.default_ = c.FindState(name);
    if (c.default_ < 0) d->FailValue("names no state of this file: \"" + name + "\"");
  }
  return c;
}

}  // namespace engine
