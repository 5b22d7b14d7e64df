/*
 * Reads a cut-scene file into sprite tracks and sounds on one shared timeline, and works out a
 * sprite's pose at a given time. CutScene::Parse takes the length first, because the times of keys
 * and sounds are checked against it. One key in the file may set several properties; ReadKey
 * splits it into separate channels, which CutSceneSprite::Sample later evaluates independently.
 * Sprites and sorting layers are checked against the running engine, so it must be up before a
 * file with sprites is parsed.
 */
#include "engine/anim/cut_scene.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/io/json_reader.h"
#include "engine/io/resources.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"

namespace engine {

namespace {

// The field readers of scene files (sprites, colours, enums), with this file's place in their messages.
template <class T>
void ReadAsField(const JsonReader& j, T& v) {
  // Only the resource lookup gives a real answer; the other two services always reply null and
  // false. The object is built once per T, but the lookup asks for the current engine on each
  // call.
  static const ReadContext::Services services{
      [](const std::string&) -> SceneObject* { return nullptr; },
      [](const std::string&) { return false; },
      [](const std::string& path) { return Engine::Current().resources().Find(path).has_value(); },
  };
  ReadContext ctx(j.Where(), services);
  FieldCodec<T>::Read(j.json(), v, ctx);
}

// The time of a key, checked against its neighbours: keys come in time order within the cut-scene.
float KeyTime(const JsonReader& k, float previous, float length) {
  // Both limits are included: with a length of 3 and the previous key at 1, times 1 and 3 pass
  // while 0.9 and 3.1 fail.
  const auto found = k.Find("time");
  if (!found) k.Fail("a key needs a \"time\"");
  const float time = found->Float();
  if (time < 0) found->FailValue("must not be negative");
  if (time < previous) found->FailValue("is earlier than the key before it");
  if (time > length) found->FailValue("is after the cut-scene's length of " + std::to_string(length) + " s");
  return time;
}

// Appends to the channels of s and returns the key's time, which the caller hands back as previous
// for the next key. A property left out gets no entry: if keys at 0 and 2 set position and one at
// 1 sets only alpha, position runs from 0 to 2 undisturbed.
float ReadKey(const JsonReader& k, CutSceneSprite& s, float previous, float length) {
  k.ExpectObject("an object with a \"time\"");
  k.OnlyKeys({"time", "position", "scale", "rotation", "alpha", "ease"});
  const float time = KeyTime(k, previous, length);
  // Stored with each value this key sets, and shapes the stretch from this key to the next one in
  // the same channel.
  EaseFunction ease = LinearEase();
  if (const auto e = k.Find("ease")) {
    const std::string name = e->String();
    ease = FindEase(name);
    if (!ease) k.Fail("unknown ease \"" + name + "\"");
  }
  bool any = false;
  if (const auto p = k.Find("position")) {
    s.position.keys.push_back({time, p->Pair(), ease});
    any = true;
  }
  if (const auto sc = k.Find("scale")) {
    // A single number scales both axes, so 2 means (2, 2).
    const Vec2 v = sc->json().is_number() ? Vec2{sc->Float(), sc->Float()} : sc->Pair();
    s.scale.keys.push_back({time, v, ease});
    any = true;
  }
  if (const auto r = k.Find("rotation")) {
    s.rotation.keys.push_back({time, r->Float(), ease});
    any = true;
  }
  if (const auto a = k.Find("alpha")) {
    const float alpha = a->Float();
    if (alpha < 0 || alpha > 1) a->FailValue("must be in 0..1");
    s.alpha.keys.push_back({time, alpha, ease});
    any = true;
  }
  // Such a key would add nothing to any channel, so it is refused rather than ignored.
  if (!any) k.Fail("a key sets none of position, scale, rotation, alpha");
  return time;
}

CutSceneSprite ReadSprite(const JsonReader& item, const std::vector<CutSceneSprite>& earlier, float length) {
  item.ExpectObject("an object with a \"name\" and a \"sprite\"");
  CutSceneSprite s;
  const auto name = item.Find("name");
  if (!name) item.Fail("a sprite track needs a \"name\" (the name of the object it becomes)");
  s.name = name->String();
  if (s.name.empty()) name->FailValue("must not be empty");
  // The name is read from item first, so that messages from here on can say which sprite they
  // concern.
  const JsonReader j = item.Named("sprite '" + s.name + "'");
  j.OnlyKeys({"name", "sprite", "sortingLayer", "sortingOrder", "color", "keys"});
  // earlier holds the sprites already read, so the second of two equal names is the one reported.
  for (const CutSceneSprite& e : earlier) {
    if (e.name == s.name) j.Fail("a second sprite track named \"" + s.name + "\"");
  }
  const auto sprite = j.Find("sprite");
  if (!sprite || sprite->json().is_null()) j.Fail("a sprite track needs a \"sprite\"");
  ReadAsField(*sprite, s.sprite);
  if (const auto layer = j.Find("sortingLayer")) {
    s.sortingLayer = layer->String();
    if (SortingLayerIndex(Engine::Current().project(), s.sortingLayer) < 0)
      j.Fail("unknown sorting layer \"" + s.sortingLayer + "\" (project.json \"sortingLayers\")");
  }
  if (const auto order = j.Find("sortingOrder")) {
    // The range check comes before the cast, so a value too large for 32 bits is an error instead
    // of being cut down.
    s.sortingOrder = static_cast<int>(order->IntegerIn(INT32_MIN, INT32_MAX));
  }
  if (const auto color = j.Find("color")) ReadAsField(*color, s.color);
  // Keys are optional; a sprite without them holds the default pose throughout.
  if (const auto keys = j.Find("keys")) {
    float previous = 0;
    for (const JsonReader& k : keys->Items())
      previous = ReadKey(k, s, previous, length);
  }
  return s;
}

CutSceneSound ReadSound(const JsonReader& j, float length) {
  j.ExpectObject("an object with a \"clip\"");
  j.OnlyKeys({"clip", "time", "volume", "group"});
  CutSceneSound s;
  const auto clip = j.Find("clip");
  if (!clip) j.Fail("a sound needs a \"clip\" (the resource path of a sound)");
  s.clip = clip->String();
  if (s.clip.empty()) clip->FailValue("must not be empty");
  // Without an audio system the clip name is accepted unchecked, so files can still be read then.
  if (AudioSystem* audio = AudioSystem::Current(); audio && !audio->FindSound(s.clip))
    j.Fail("no sound \"" + s.clip + "\" in the content or the build's generated sounds");
  if (const auto t = j.Find("time")) {
    s.time = t->Float();
    // Unlike a key, a sound may not sit exactly at the length, where no time is left to play it.
    if (s.time < 0 || s.time >= length)
      t->FailValue("must be at least 0 and before the cut-scene's length of " + std::to_string(length) + " s");
  }
  if (const auto v = j.Find("volume")) {
    s.volume = v->Float();
    if (s.volume < 0 || s.volume > 1) v->FailValue("must be in 0..1");
  }
  if (const auto g = j.Find("group")) ReadAsField(*g, s.group);
  return s;
}

}  // namespace

// The fallback is used only for a channel without keys; otherwise times outside the keys take the
// nearest end value. The curve comes from the earlier key: from (0, 0) at 1 to (4, 2) at 3 with a
// linear ease, t = 2 gives e = 0.5 and (2, 1).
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

// Sample is defined in this source file, so other files can link only to the types instantiated
// here. A channel of another type needs its own line.
template struct CutSceneChannel<float>;
template struct CutSceneChannel<Vec2>;

// p starts with the defaults of CutScenePose, and each is passed as its own fallback, so a
// property that is never keyed keeps its default.
CutScenePose CutSceneSprite::Sample(float t) const {
  CutScenePose p;
  p.position = position.Sample(t, p.position);
  p.scale = scale.Sample(t, p.scale);
  p.rotation = rotation.Sample(t, p.rotation);
  p.alpha = alpha.Sample(t, p.alpha);
  return p;
}

CutScene CutScene::Parse(std::string_view text, std::string file) {
  const Json doc = ParseJson(text, file);
  const JsonReader root(doc, file);
  root.ExpectObject("an object with a \"length\"");
  root.OnlyKeys({"length", "sprites", "sounds"});
  CutScene c;
  c.file_ = std::move(file);
  const auto length = root.Find("length");
  if (!length) root.Fail("a cut-scene needs a \"length\" in seconds");
  c.length_ = length->Float();
  if (c.length_ <= 0) length->FailValue("must be above 0 seconds");
  if (const auto sprites = root.Find("sprites")) {
    // ReadSprite finishes before push_back changes the vector it was given, so a sprite is
    // compared only with those before it.
    for (const JsonReader& item : sprites->Items())
      c.sprites_.push_back(ReadSprite(item, c.sprites_, c.length_));
  }
  if (const auto sounds = root.Find("sounds")) {
    for (const JsonReader& item : sounds->Items())
      c.sounds_.push_back(ReadSound(item, c.length_));
  }
  return c;
}

}  // namespace engine
