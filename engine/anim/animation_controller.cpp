#include "engine/anim/animation_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/io/resources.h"

namespace engine {

namespace {

using Json = nlohmann::json;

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

// Where in the file a reader is, for the one message a mistake produces.
class Place {
 public:
  explicit Place(std::string file) : file_(std::move(file)) {}
  void State(std::string name) {
    state_ = std::move(name);
    part_.clear();
  }
  void Part(std::string part) { part_ = std::move(part); }
  [[noreturn]] void Fail(const std::string& what) const {
    std::string where = file_;
    if (!state_.empty()) where += ": state '" + state_ + "'";
    if (!part_.empty()) where += ", " + part_;
    throw ContentError(where + ": " + what);
  }

 private:
  std::string file_, state_, part_;
};

void OnlyKeys(const Json& j, std::initializer_list<std::string_view> known, const Place& at) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) at.Fail("unknown key \"" + it.key() + "\"");
  }
}

float Number(const Json& j, const char* what, const Place& at) {
  if (!j.is_number()) at.Fail(std::string(what) + " must be a number");
  const float v = j.get<float>();
  if (!std::isfinite(v)) at.Fail(std::string(what) + " must be a finite number");
  return v;
}

std::string String(const Json& j, const char* what, const Place& at) {
  if (!j.is_string()) at.Fail(std::string(what) + " must be a string");
  return j.get<std::string>();
}

const Json* Optional(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

AnimTrack ReadTrack(const Json& j, Place& at) {
  if (!j.is_object()) at.Fail("a track must be an object");
  OnlyKeys(j, {"path", "property", "component", "ease", "keys"}, at);
  AnimTrack track;
  if (const Json* p = Optional(j, "path")) track.path = String(*p, "\"path\"", at);
  const Json* prop = Optional(j, "property");
  if (!prop) at.Fail("a track needs a \"property\"");
  const std::string name = String(*prop, "\"property\"", at);
  auto found = std::find_if(kProperties.begin(), kProperties.end(), [&](const auto& e) { return e.first == name; });
  if (found == kProperties.end()) {
    std::string known;
    for (const auto& e : kProperties)
      known += (known.empty() ? "" : ", ") + std::string(e.first);
    at.Fail("unknown property \"" + name + "\" (known: " + known + ")");
  }
  track.property = found->second;
  if (const Json* c = Optional(j, "component")) track.component = String(*c, "\"component\"", at);
  if (track.property == AnimProperty::Enabled && track.component.empty()) {
    at.Fail("an \"enabled\" track needs the \"component\" type it switches");
  }
  if (!track.component.empty() && track.property != AnimProperty::Enabled && track.property != AnimProperty::Alpha) {
    at.Fail("\"component\" applies only to \"enabled\" and \"alpha\" tracks");
  }
  if (const Json* e = Optional(j, "ease")) {
    if (track.IsFlag()) at.Fail("a flag track steps from key to key and takes no \"ease\"");
    const std::string ease = String(*e, "\"ease\"", at);
    track.ease = FindEase(ease);
    if (!track.ease) at.Fail("unknown ease \"" + ease + "\"");
  }
  const Json* keys = Optional(j, "keys");
  if (!keys || !keys->is_array() || keys->empty())
    at.Fail("a track needs a non-empty \"keys\" list of [time, value]");
  for (size_t i = 0; i < keys->size(); ++i) {
    const Json& k = (*keys)[i];
    const std::string key = "keys[" + std::to_string(i) + "]";
    if (!k.is_array() || k.size() != 2) at.Fail(key + " must be [time, value]");
    AnimKey out;
    out.time = Number(k[0], (key + " time").c_str(), at);
    if (out.time < 0) at.Fail(key + " has a negative time");
    if (!track.keys.empty() && out.time < track.keys.back().time) at.Fail(key + " is earlier than the key before it");
    if (track.IsFlag()) {
      if (!k[1].is_boolean()) at.Fail(key + " value must be true or false");
      out.value = k[1].get<bool>() ? 1.0f : 0.0f;
    } else {
      out.value = Number(k[1], (key + " value").c_str(), at);
    }
    track.keys.push_back(out);
  }
  return track;
}

}  // namespace

float AnimTrack::Sample(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The first key later than t; the one before it is at or before t.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  if (IsFlag() || b.time <= a.time) return a.value;
  const float e = ApplyEase(ease, (t - a.time) / (b.time - a.time));
  return a.value + (b.value - a.value) * e;
}

std::string AnimTrack::Describe() const {
  return "path '" + path + "', property '" + std::string(PropertyName(property)) + "'";
}

const AnimTransition* AnimState::atEnd() const {
  for (const auto& t : transitions) {
    if (t.trigger.empty()) return &t;
  }
  return nullptr;
}

int AnimationController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

AnimationController AnimationController::Parse(std::string_view text, std::string file) {
  Place at(file);
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    at.Fail(std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) at.Fail("expected an object with \"states\"");
  OnlyKeys(root, {"defaultState", "states"}, at);
  const Json* states = Optional(root, "states");
  if (!states || !states->is_array() || states->empty()) at.Fail("\"states\" must be a non-empty list");

  AnimationController c;
  c.file_ = std::move(file);
  // Names first: transitions may point at states further down the file.
  for (size_t i = 0; i < states->size(); ++i) {
    const Json& s = (*states)[i];
    at.State("");
    at.Part("states[" + std::to_string(i) + "]");
    if (!s.is_object() || !s.contains("name")) at.Fail("a state must be an object with a \"name\"");
    AnimState state;
    state.name = String(s["name"], "\"name\"", at);
    if (state.name.empty()) at.Fail("a state's name must not be empty");
    if (c.FindState(state.name) >= 0) {
      at.State(state.name);
      at.Fail("a second state of this name");
    }
    c.states_.push_back(std::move(state));
  }
  for (size_t i = 0; i < states->size(); ++i) {
    const Json& s = (*states)[i];
    AnimState& state = c.states_[i];
    at.State(state.name);
    OnlyKeys(s, {"name", "length", "loop", "speed", "tracks", "events", "transitions"}, at);
    float last = 0;
    if (const Json* tracks = Optional(s, "tracks")) {
      if (!tracks->is_array()) at.Fail("\"tracks\" must be a list");
      for (size_t k = 0; k < tracks->size(); ++k) {
        const Json& tj = (*tracks)[k];
        std::string part = "tracks[" + std::to_string(k) + "]";
        if (tj.is_object() && tj.contains("property") && tj["property"].is_string()) {
          part += " (path '" + tj.value("path", std::string()) + "', property '" + tj["property"].get<std::string>() +
                  "')";
        }
        at.Part(part);
        state.tracks.push_back(ReadTrack(tj, at));
        last = std::max(last, state.tracks.back().keys.back().time);
      }
    }
    if (const Json* events = Optional(s, "events")) {
      if (!events->is_array()) at.Fail("\"events\" must be a list");
      for (size_t k = 0; k < events->size(); ++k) {
        const Json& ej = (*events)[k];
        at.Part("events[" + std::to_string(k) + "]");
        if (!ej.is_object()) at.Fail("an event must be {\"time\": t, \"method\": name}");
        OnlyKeys(ej, {"time", "method"}, at);
        if (!ej.contains("time") || !ej.contains("method")) at.Fail("an event needs a \"time\" and a \"method\"");
        AnimEvent ev{Number(ej["time"], "\"time\"", at), String(ej["method"], "\"method\"", at)};
        if (ev.time < 0) at.Fail("an event's time must not be negative");
        if (ev.method.empty()) at.Fail("an event's method must not be empty");
        last = std::max(last, ev.time);
        state.events.push_back(std::move(ev));
      }
      std::stable_sort(state.events.begin(), state.events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    at.Part("");
    state.length = last;
    if (const Json* len = Optional(s, "length")) {
      state.length = Number(*len, "\"length\"", at);
      if (state.length < 0) at.Fail("\"length\" must not be negative");
    }
    if (const Json* loop = Optional(s, "loop")) {
      if (!loop->is_boolean()) at.Fail("\"loop\" must be true or false");
      state.loop = loop->get<bool>();
    }
    if (const Json* speed = Optional(s, "speed")) state.speed = Number(*speed, "\"speed\"", at);
    if (const Json* transitions = Optional(s, "transitions")) {
      if (!transitions->is_array()) at.Fail("\"transitions\" must be a list");
      for (size_t k = 0; k < transitions->size(); ++k) {
        const Json& tj = (*transitions)[k];
        at.Part("transitions[" + std::to_string(k) + "]");
        if (!tj.is_object())
          at.Fail("a transition must be {\"to\": state, \"trigger\": name} or {\"to\", \"atEnd\"}");
        OnlyKeys(tj, {"to", "trigger", "atEnd"}, at);
        if (!tj.contains("to")) at.Fail("a transition needs \"to\"");
        const std::string to = String(tj["to"], "\"to\"", at);
        AnimTransition t;
        t.to = c.FindState(to);
        if (t.to < 0) at.Fail("\"to\" names no state of this file: \"" + to + "\"");
        const bool atEnd = tj.contains("atEnd") && tj["atEnd"].is_boolean() && tj["atEnd"].get<bool>();
        if (tj.contains("atEnd") && !tj["atEnd"].is_boolean()) at.Fail("\"atEnd\" must be true or false");
        if (tj.contains("trigger")) t.trigger = String(tj["trigger"], "\"trigger\"", at);
        if (atEnd == !t.trigger.empty()) at.Fail("a transition needs either a \"trigger\" or \"atEnd\": true");
        if (atEnd && state.atEnd()) at.Fail("a state has at most one transition at its end");
        state.transitions.push_back(std::move(t));
      }
    }
  }
  at.State("");
  at.Part("");
  if (const Json* d = Optional(root, "defaultState")) {
    const std::string name = String(*d, "\"defaultState\"", at);
    c.default_ = c.FindState(name);
    if (c.default_ < 0) at.Fail("\"defaultState\" names no state of this file: \"" + name + "\"");
  }
  return c;
}

}  // namespace engine
