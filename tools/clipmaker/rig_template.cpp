#include "tools/clipmaker/rig_template.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace clipmaker {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kAtlasName = "atlasSD";

bool IsClipLayer(const std::string& layer) {
  const auto& layers = ClipSortingLayers();
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

Json Sprite(const AtlasSprite& s, const std::string& name) {
  return Json{{"texture", s.texture}, {"rect", s.rect}, {"pivot", s.pivot}, {"name", name}};
}

Json Renderer(const AtlasSprite& s, const std::string& name, const std::string& layer) {
  return Json{{"type", "SpriteRenderer"}, {"sortingLayerName", layer}, {"sprite", Sprite(s, name)}};
}

}  // namespace

std::string RigTemplate(const Rig& rig, const Description& d, const AtlasIndex& atlas, bool withClipText) {
  const bool clipLayer = IsClipLayer(d.sortingLayer);
  Json base = {{"type", !d.component.empty() ? d.component : rig.isStatic ? "StaticMovieClip" : "MovieClipBase"}};
  // Outside the clip layers MovieClipProp cannot name the layer, and a static clip would move its renderer to
  // MovieClipProp's (Default) layer when it starts.
  if (rig.isStatic && !clipLayer) base["useAutomaticOrder"] = false;
  Json prop = {{"type", "MovieClipProp"}};
  if (clipLayer) prop["sortingLayerMovieClip"] = d.sortingLayer;
  prop["spritesAtlas"] = kAtlasName;
  if (withClipText) prop["animationsFil"] = "movieClips/" + rig.clip;

  Json main = {{"name", rig.clip}};
  std::vector<Json> parts;
  if (rig.isStatic) {
    main["components"] =
        Json::array({Renderer(atlas.Get(rig.staticSprite, rig.staticFile), rig.staticSprite, d.sortingLayer)});
  } else {
    main["components"] = Json::array({Json{{"type", "AnimationMovieClipController"}}});
    for (const RigPart& p : rig.parts) {
      Json renderer = Renderer(atlas.Get(p.sprite, p.file), p.sprite, d.sortingLayer);
      const auto at = std::find(d.order.begin(), d.order.end(), p.number);
      renderer["sortingOrder"] = at - d.order.begin();
      if (d.hiddenAtRest.contains(p.number)) renderer["enabled"] = false;
      parts.push_back(Json{{"name", std::to_string(p.number)},
                           {"position", Json::array({p.restX, p.restY})},
                           {"components", Json::array({renderer})}});
    }
  }

  // Written by hand around compact parts: one line per part object reads (and diffs) better than nlohmann's
  // one-value-a-line indentation, and stays byte-for-byte the same from run to run.
  std::string text = "{\n  \"name\": " + Json(rig.clip).dump() + ",\n  \"components\": [\n    " + base.dump() +
                     ",\n    " + prop.dump() + "\n  ],\n  \"children\": [\n    {\"name\": " + Json(rig.clip).dump() +
                     ",\n     \"components\": " + main["components"].dump();
  if (!parts.empty()) {
    text += ",\n     \"children\": [";
    for (std::size_t i = 0; i < parts.size(); ++i)
      text += std::string(i ? "," : "") + "\n       " + parts[i].dump();
    text += "\n     ]";
  }
  text += "}\n  ]\n}\n";
  return text;
}

}  // namespace clipmaker
