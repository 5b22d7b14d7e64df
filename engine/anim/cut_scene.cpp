#include "engine/anim/cut_scene.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/io/resources.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"

namespace engine {

namespace {

// Where in the file a reader is, for the one message a mistake produces:
// "cutscenes/boss1.json: sprites[1] 'Moon', keys[2]: ...".
class Place {
 public:
  explicit Place(std::string file) : file_(std::move(file)) {}
  void Item(std::string item) {
    item_ = std::move(item);
    part_.clear();
  }
  void Part(std::string part) { part_ = std::move(part); }
  std::string Where() const {
    std::string where = file_;
    if (!item_.empty()) where += ": " + item_;
    if (!part_.empty()) where += (item_.empty() ? ": " : ", ") + part_;
    return where;
  }
  [[noreturn]] void Fail(const std::string& what) const { throw ContentError(Where() + ": " + what); }

 private:
  std::string file_, item_, part_;
};

void OnlyKeys(const Json& j, std::initializer_list<std::string_view> known, const Place& at) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      std::string list;
      for (std::string_view k : known)
        list += (list.empty() ? "" : ", ") + std::string(k);
      at.Fail("unknown key \"" + it.key() + "\" (known: " + list + ")");
    }
  }
}

const Json* Optional(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

float Number(const Json& j, const std::string& what, const Place& at) {
  if (!j.is_number()) at.Fail(what + " must be a number");
  const float v = j.get<float>();
  if (!std::isfinite(v)) at.Fail(what + " must be a finite number");
  return v;
}

std::string String(const Json& j, const std::string& what, const Place& at) {
  if (!j.is_string()) at.Fail(what + " must be a string");
  return j.get<std::string>();
}

Vec2 Pair(const Json& j, const std::string& what, const Place& at) {
  if (!j.is_array() || j.size() != 2) at.Fail(what + " must be [x, y]");
  return {Number(j[0], what + " x", at), Number(j[1], what + " y", at)};
}

// The field readers of scene files (sprites, colours, enums) with this file's place in their messages.
template <class T>
void ReadAsField(const Json& j, T& v, const Place& at) {
  static const ReadContext::Services services{
      [](const std::string&) -> SceneObject* { return nullptr; },
      [](const std::string&) { return false; },
      [](const std::string& path) { return Engine::Current().resources().Find(path).has_value(); },
  };
  ReadContext ctx(at.Where(), services);
  FieldCodec<T>::Read(j, v, ctx);
}

void ReadKey(const Json& k, CutSceneSprite& s, float previous, float length, const Place& at) {
  if (!k.is_object()) at.Fail("a key must be an object with a \"time\"");
  OnlyKeys(k, {"time", "position", "scale", "rotation", "alpha", "ease"}, at);
  const Json* tj = Optional(k, "time");
  if (!tj) at.Fail("a key needs a \"time\"");
  const float time = Number(*tj, "\"time\"", at);
  if (time < 0) at.Fail("\"time\" must not be negative");
  if (time < previous) at.Fail("\"time\" is earlier than the key before it");
  if (time > length) at.Fail("\"time\" is after the cut-scene's length of " + std::to_string(length) + " s");
  EaseFunction ease = LinearEase();
  if (const Json* e = Optional(k, "ease")) {
    const std::string name = String(*e, "\"ease\"", at);
    ease = FindEase(name);
    if (!ease) at.Fail("unknown ease \"" + name + "\"");
  }
  bool any = false;
  if (const Json* p = Optional(k, "position")) {
    s.position.keys.push_back({time, Pair(*p, "\"position\"", at), ease});
    any = true;
  }
  if (const Json* sc = Optional(k, "scale")) {
    const Vec2 v = sc->is_number() ? Vec2{Number(*sc, "\"scale\"", at), Number(*sc, "\"scale\"", at)}
                                   : Pair(*sc, "\"scale\"", at);
    s.scale.keys.push_back({time, v, ease});
    any = true;
  }
  if (const Json* r = Optional(k, "rotation")) {
    s.rotation.keys.push_back({time, Number(*r, "\"rotation\"", at), ease});
    any = true;
  }
  if (const Json* a = Optional(k, "alpha")) {
    const float alpha = Number(*a, "\"alpha\"", at);
    if (alpha < 0 || alpha > 1) at.Fail("\"alpha\" must be in 0..1");
    s.alpha.keys.push_back({time, alpha, ease});
    any = true;
  }
  if (!any) at.Fail("a key sets none of position, scale, rotation, alpha");
}

CutSceneSprite ReadSprite(const Json& j, const std::vector<CutSceneSprite>& earlier, float length, Place& at) {
  if (!j.is_object()) at.Fail("a sprite track must be an object with a \"name\" and a \"sprite\"");
  OnlyKeys(j, {"name", "sprite", "sortingLayer", "sortingOrder", "color", "keys"}, at);
  CutSceneSprite s;
  const Json* name = Optional(j, "name");
  if (!name) at.Fail("a sprite track needs a \"name\" (the name of the object it becomes)");
  s.name = String(*name, "\"name\"", at);
  if (s.name.empty()) at.Fail("\"name\" must not be empty");
  for (const CutSceneSprite& e : earlier) {
    if (e.name == s.name) at.Fail("a second sprite track named \"" + s.name + "\"");
  }
  const Json* sprite = Optional(j, "sprite");
  if (!sprite || sprite->is_null()) at.Fail("a sprite track needs a \"sprite\"");
  at.Part("\"sprite\"");
  ReadAsField(*sprite, s.sprite, at);
  at.Part("");
  if (const Json* layer = Optional(j, "sortingLayer")) {
    s.sortingLayer = String(*layer, "\"sortingLayer\"", at);
    if (SortingLayerIndex(Engine::Current().project(), s.sortingLayer) < 0)
      at.Fail("unknown sorting layer \"" + s.sortingLayer + "\" (project.json \"sortingLayers\")");
  }
  if (const Json* order = Optional(j, "sortingOrder")) {
    if (!order->is_number_integer()) at.Fail("\"sortingOrder\" must be a whole number");
    s.sortingOrder = order->get<int>();
  }
  if (const Json* color = Optional(j, "color")) {
    at.Part("\"color\"");
    ReadAsField(*color, s.color, at);
    at.Part("");
  }
  if (const Json* keys = Optional(j, "keys")) {
    if (!keys->is_array()) at.Fail("\"keys\" must be a list");
    float previous = 0;
    for (size_t i = 0; i < keys->size(); ++i) {
      at.Part("keys[" + std::to_string(i) + "]");
      ReadKey((*keys)[i], s, previous, length, at);
      previous = Number((*keys)[i]["time"], "\"time\"", at);
    }
    at.Part("");
  }
  return s;
}

CutSceneSound ReadSound(const Json& j, float length, Place& at) {
  if (!j.is_object()) at.Fail("a sound must be an object with a \"clip\"");
  OnlyKeys(j, {"clip", "time", "volume", "group"}, at);
  CutSceneSound s;
  const Json* clip = Optional(j, "clip");
  if (!clip) at.Fail("a sound needs a \"clip\" (the resource path of a sound)");
  s.clip = String(*clip, "\"clip\"", at);
  if (s.clip.empty()) at.Fail("\"clip\" must not be empty");
  if (AudioSystem* audio = AudioSystem::Current(); audio && !audio->FindSound(s.clip))
    at.Fail("no sound \"" + s.clip + "\" in the content or the build's generated sounds");
  if (const Json* t = Optional(j, "time")) {
    s.time = Number(*t, "\"time\"", at);
    if (s.time < 0 || s.time >= length)
      at.Fail("\"time\" must be at least 0 and before the cut-scene's length of " + std::to_string(length) + " s");
  }
  if (const Json* v = Optional(j, "volume")) {
    s.volume = Number(*v, "\"volume\"", at);
    if (s.volume < 0 || s.volume > 1) at.Fail("\"volume\" must be in 0..1");
  }
  if (const Json* g = Optional(j, "group")) {
    at.Part("\"group\"");
    ReadAsField(*g, s.group, at);
    at.Part("");
  }
  return s;
}

}  // namespace

template <class T>
T CutSceneChannel<T>::Sample(float t, T fallback) const {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  if (b.time <= a.time) return b.value;
  const float e = ApplyEase(a.ease, (t - a.time) / (b.time - a.time));
  return a.value + (b.value - a.value) * e;
}

template struct CutSceneChannel<float>;
template struct CutSceneChannel<Vec2>;

CutScenePose CutSceneSprite::Sample(float t) const {
  CutScenePose p;
  p.position = position.Sample(t, p.position);
  p.scale = scale.Sample(t, p.scale);
  p.rotation = rotation.Sample(t, p.rotation);
  p.alpha = alpha.Sample(t, p.alpha);
  return p;
}

CutScene CutScene::Parse(std::string_view text, std::string file) {
  Place at(file);
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    at.Fail(std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) at.Fail("expected an object with a \"length\"");
  OnlyKeys(root, {"length", "sprites", "sounds"}, at);
  CutScene c;
  c.file_ = std::move(file);
  const Json* length = Optional(root, "length");
  if (!length) at.Fail("a cut-scene needs a \"length\" in seconds");
  c.length_ = Number(*length, "\"length\"", at);
  if (c.length_ <= 0) at.Fail("\"length\" must be above 0 seconds");

  if (const Json* sprites = Optional(root, "sprites")) {
    if (!sprites->is_array()) at.Fail("\"sprites\" must be a list");
    for (size_t i = 0; i < sprites->size(); ++i) {
      const Json& sj = (*sprites)[i];
      std::string item = "sprites[" + std::to_string(i) + "]";
      if (sj.is_object() && sj.contains("name") && sj["name"].is_string())
        item += " '" + sj["name"].get<std::string>() + "'";
      at.Item(item);
      c.sprites_.push_back(ReadSprite(sj, c.sprites_, c.length_, at));
    }
  }
  if (const Json* sounds = Optional(root, "sounds")) {
    at.Item("");
    if (!sounds->is_array()) at.Fail("\"sounds\" must be a list");
    for (size_t i = 0; i < sounds->size(); ++i) {
      at.Item("sounds[" + std::to_string(i) + "]");
      c.sounds_.push_back(ReadSound((*sounds)[i], c.length_, at));
    }
  }
  return c;
}

}  // namespace engine
