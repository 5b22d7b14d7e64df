#include "game/clips/sprite_atlas.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/io/resources.h"
#include "engine/render/draw_list.h"

namespace game {

namespace {

using Json = nlohmann::json;

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

engine::RectI ReadRect(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 4 ||
      !std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number_integer(); }))
    throw Broken(where + ": \"rect\" must be [x, y, w, h] in whole texels");
  // Bounded before it is narrowed, so that x + w can never overflow in the bounds check.
  constexpr int64_t kMax = 1 << 20;
  int64_t v[4];
  for (size_t i = 0; i < 4; ++i)
    v[i] = j[i].get<int64_t>();
  if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] > kMax || v[1] > kMax || v[2] > kMax || v[3] > kMax)
    throw Broken(where + ": \"rect\" needs x, y >= 0 and w, h > 0, all within the texture");
  return {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
}

engine::Vec2 ReadPivot(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw Broken(where + ": \"pivot\" must be [x, y] in 0..1 of the rect");
  return {j[0].get<float>(), j[1].get<float>()};
}

std::shared_ptr<const engine::Texture> LoadPageTexture(engine::Engine& engine, const std::string& path,
                                                       engine::RectI extent, const std::string& file) {
  // Looked up first so that a missing page texture is reported against the index that names it.
  if (!engine.resources().Find(path))
    throw Broken(file + ": \"texture\" names \"" + path +
                 "\", which is not in the content folder or the build's "
                 "generated content");
  std::shared_ptr<engine::Texture> texture;
  if (engine::TextureCache* cache = engine::FindTextureCache(engine)) {
    texture = cache->Load(path, extent);
  } else {
    engine::TextureCache once(engine.resources());  // a run without a renderer: nothing to share with
    texture = once.Load(path, extent);
  }
  if (!texture || texture->missing()) throw Broken(file + ": its texture \"" + path + "\" cannot be read");
  return texture;
}

std::vector<engine::SpriteRef> ReadIndex(engine::Engine& engine, std::string_view pageName, const std::string& text,
                                         const std::string& file) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw Broken(file + ": not JSON (" + e.what() + ")");
  }
  if (!doc.is_object()) throw Broken(file + ": must be an object with \"texture\" and \"sprites\"");
  if (auto it = doc.find("page"); it != doc.end() && (!it->is_string() || it->get<std::string>() != pageName))
    throw Broken(file + ": \"page\" must be \"" + std::string(pageName) + "\", the page this file is found as");
  auto texturePath = doc.find("texture");
  if (texturePath == doc.end() || !texturePath->is_string() || texturePath->get<std::string>().empty())
    throw Broken(file + ": \"texture\" must name the page's PNG");
  auto list = doc.find("sprites");
  if (list == doc.end() || !list->is_array()) throw Broken(file + ": \"sprites\" must be a list");

  struct Entry {
    std::string name;
    engine::RectI rect;
    engine::Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
  };
  std::vector<Entry> entries;
  entries.reserve(list->size());
  engine::RectI extent{0, 0, 1, 1};
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& s = (*list)[i];
    std::string where = file + ": sprite " + std::to_string(i);
    if (!s.is_object()) throw Broken(where + " must be an object");
    Entry e;
    bool hasRect = false;
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& key = it.key();
      if (key == "name") {
        if (!it->is_string() || it->get<std::string>().empty()) throw Broken(where + ": \"name\" must be a name");
        e.name = it->get<std::string>();
        where = file + ": sprite \"" + e.name + "\"";
      }
    }
    if (e.name.empty()) throw Broken(where + " has no \"name\"");
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& key = it.key();
      if (key == "name") continue;
      if (key == "rect") {
        e.rect = ReadRect(*it, where);
        hasRect = true;
      } else if (key == "pivot") {
        e.pivot = ReadPivot(*it, where);
      } else if (key == "pixelsPerUnit") {
        if (!it->is_number() || it->get<float>() <= 0) throw Broken(where + ": \"pixelsPerUnit\" must be above 0");
        e.pixelsPerUnit = it->get<float>();
      } else {
        throw Broken(where + ": unknown key \"" + key + "\" (known: name, rect, pivot, pixelsPerUnit)");
      }
    }
    if (!hasRect) throw Broken(where + " has no \"rect\"");
    extent.w = std::max(extent.w, e.rect.x + e.rect.w);
    extent.h = std::max(extent.h, e.rect.y + e.rect.h);
    entries.push_back(std::move(e));
  }
  if (entries.empty()) return {};

  const std::string path = texturePath->get<std::string>();
  auto texture = LoadPageTexture(engine, path, extent, file);
  std::vector<engine::SpriteRef> sprites;
  sprites.reserve(entries.size());
  for (Entry& e : entries) {
    if (e.rect.x + e.rect.w > texture->width() || e.rect.y + e.rect.h > texture->height())
      throw Broken(file + ": sprite \"" + e.name + "\": \"rect\" goes beyond the " +
                   std::to_string(texture->width()) + "x" + std::to_string(texture->height()) + " texels of \"" +
                   path + "\"");
    sprites.push_back(engine::Sprite::Create(texture, e.rect, e.pivot, e.pixelsPerUnit, std::move(e.name)));
  }
  return sprites;
}

}  // namespace

std::string AtlasPageResource(std::string_view pageName) {
  return "atlas/" + std::string(pageName);
}

AtlasPage ReadAtlasPage(engine::Engine& engine, std::string_view pageName) {
  AtlasPage page;
  const std::string resource = AtlasPageResource(pageName);
  const std::optional<std::filesystem::path> file = engine.resources().Find(resource);
  if (!file) return page;
  const std::optional<std::string> text = engine.resources().LoadText(resource);
  if (!text) {
    page.status = AtlasPageStatus::Broken;
    page.error = file->string() + ": cannot be read";
    return page;
  }
  try {
    page.sprites = ReadIndex(engine, pageName, *text, file->string());
    page.status = AtlasPageStatus::Read;
  } catch (const Broken& e) {
    page.status = AtlasPageStatus::Broken;
    page.error = e.what();
  }
  return page;
}

}  // namespace game
