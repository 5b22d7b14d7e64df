/*
 * Turns an atlas page's JSON index into sprites that share one texture. ReadAtlasPage finds and
 * loads the index text, ReadIndex checks each entry and gathers the area the rectangles cover, and
 * LoadPageTexture then loads the picture with that area. Mistakes in the content travel up as
 * ContentError and end as a Broken status with the error's text. A page is all or nothing: one bad
 * entry leaves it without sprites.
 */
#include "game/clips/sprite_atlas.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/io/json_reader.h"
#include "engine/io/resources.h"
#include "engine/render/draw_list.h"

namespace game {

namespace {

using Json = nlohmann::json;
using engine::ContentError;
using engine::JsonReader;

// Reads four whole numbers as x, y, w, h. The code after each FailValue relies on it not
// returning.
engine::RectI ReadRect(const JsonReader& j) {
  const Json& v = j.json();
  if (!v.is_array() || v.size() != 4 ||
      !std::all_of(v.begin(), v.end(), [](const Json& n) { return n.is_number_integer(); }))
    j.FailValue("must be [x, y, w, h] in whole texels");
  // Bounded before it is narrowed, so that x + w can never overflow in the bounds check.
  constexpr int64_t kMax = 1 << 20;
  // Held in 64 bits until checked, since narrowing first could turn a huge number into a small one
  // that passes. At the largest values allowed, x + w is 2097152, well inside an int.
  int64_t r[4];
  for (size_t i = 0; i < 4; ++i)
    r[i] = v[i].get<int64_t>();
  if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] > kMax || r[1] > kMax || r[2] > kMax || r[3] > kMax)
    j.FailValue("needs x, y >= 0 and w, h > 0, all within the texture");
  return {static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[3])};
}

std::shared_ptr<const engine::Texture> LoadPageTexture(engine::Engine& engine, const std::string& path,
                                                       engine::RectI extent, const JsonReader& index) {
  // Looked up first so that a missing page texture is reported against the index that names it.
  if (!engine.resources().Find(path))
    index.Fail("\"texture\" names \"" + path +
               "\", which is not in the content folder or the build's generated content");
  std::shared_ptr<engine::Texture> texture;
  if (engine::TextureCache* cache = engine::FindTextureCache(engine)) {
    texture = cache->Load(path, extent);
  } else {
    // This cache dies at the end of the block; the shared pointer keeps the texture alive beyond
    // it.
    engine::TextureCache once(engine.resources());  // a run without a renderer: nothing to share with
    texture = once.Load(path, extent);
  }
  if (!texture || texture->missing()) index.Fail("its texture \"" + path + "\" cannot be read");
  return texture;
}

std::vector<engine::SpriteRef> ReadIndex(engine::Engine& engine, std::string_view pageName, const std::string& text,
                                         const std::string& file) {
  const Json doc = engine::ParseJson(text, file);
  const JsonReader index(doc, file);
  index.ExpectObject("an object with \"texture\" and \"sprites\"");
  // "page" is optional, but when present it must match the name the file was looked up by.
  if (const auto page = index.Find("page"); page && page->String() != pageName)
    page->FailValue("must be \"" + std::string(pageName) + "\", the page this file is found as");
  const std::string texturePath = index.StringOr("texture", "");
  if (texturePath.empty()) index.Fail("\"texture\" must name the page's PNG");

  struct Entry {
    JsonReader at;
    std::string name;
    engine::RectI rect{};
    engine::Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
  };
  // Entries are collected before any sprite is made, because loading the texture needs the extent
  // of them all.
  std::vector<Entry> entries;
  // Grows to the furthest right and bottom edges: rectangles [0, 0, 64, 32] and [60, 10, 20, 40]
  // give 80 x 50. It starts at 1 x 1, so it is never empty.
  engine::RectI extent{0, 0, 1, 1};
  for (const JsonReader& item : index.Field("sprites").Items()) {
    item.ExpectObject();
    const auto name = item.Find("name");
    if (!name) item.Fail("a sprite needs a \"name\"");
    if (name->String().empty()) name->FailValue("must not be empty");
    Entry e{item.Named("sprite '" + name->String() + "'"), name->String(), {}};
    const JsonReader& s = e.at;
    s.OnlyKeys({"name", "rect", "pivot", "pixelsPerUnit"});
    e.rect = ReadRect(s.Field("rect"));
    if (const auto pivot = s.Find("pivot")) e.pivot = pivot->Pair();
    if (const auto ppu = s.Find("pixelsPerUnit")) {
      e.pixelsPerUnit = ppu->Float();
      if (e.pixelsPerUnit <= 0) ppu->FailValue("must be above 0");
    }
    extent.w = std::max(extent.w, e.rect.x + e.rect.w);
    extent.h = std::max(extent.h, e.rect.y + e.rect.h);
    entries.push_back(std::move(e));
  }
  // An index with no sprites is a valid page; its texture is not even looked up.
  if (entries.empty()) return {};

  auto texture = LoadPageTexture(engine, texturePath, extent, index);
  std::vector<engine::SpriteRef> sprites;
  sprites.reserve(entries.size());
  for (Entry& e : entries) {
    // The extent came from the rectangles themselves, so only this comparison with the loaded
    // texture's size can show that one reaches outside it.
    if (e.rect.x + e.rect.w > texture->width() || e.rect.y + e.rect.h > texture->height())
      e.at.Field("rect").FailValue("goes beyond the " + std::to_string(texture->width()) + "x" +
                                   std::to_string(texture->height()) + " texels of \"" + texturePath + "\"");
    sprites.push_back(engine::Sprite::Create(texture, e.rect, e.pivot, e.pixelsPerUnit, std::move(e.name)));
  }
  return sprites;
}

}  // namespace

std::string AtlasPageResource(std::string_view pageName) {
  return "atlas/" + std::string(pageName);
}

// A page that is not found returns with its default status and no error, which keeps absence apart
// from Broken, used for an index that exists but cannot be read or holds a mistake.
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
    // The sprites are assigned only once ReadIndex has returned, so a throw part-way leaves the
    // list empty. Exceptions other than ContentError pass through to the caller.
    page.sprites = ReadIndex(engine, pageName, *text, file->string());
    page.status = AtlasPageStatus::Read;
  } catch (const ContentError& e) {
    page.status = AtlasPageStatus::Broken;
    page.error = e.what();
  }
  return page;
}

}  // namespace game
