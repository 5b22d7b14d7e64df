/*
 * Reads sprites from scene JSON and works out the rectangle they are drawn on. A plain path and
 * the object form both get their pixels through LoadTexture, which uses the run's texture cache
 * when there is one. The region in texels leads to the size in world units, and SpriteQuad builds
 * the drawing matrix from that size, the pivot and the flips. Bad input goes to ctx.Fail, and the
 * lines after each check rely on that call not returning.
 */
#include "engine/render/sprite.h"

#include "engine/core/engine.h"
#include "engine/io/resources.h"
#include "engine/scene/fields.h"

namespace engine {

RectI Sprite::region() const {
  // An empty rect with no texture gives an empty region, so size() is then zero rather than an
  // error.
  if (!rect.empty()) return rect;
  return texture ? RectI{0, 0, texture->width(), texture->height()} : RectI{};
}

Vec2 Sprite::size() const {
  const RectI r = region();
  // Create stores pixelsPerUnit unchecked, so zero or less falls back to 100 here and the division
  // stays valid. A region 50 texels wide at 100 per unit is 0.5 units wide.
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return {static_cast<float>(r.w) / ppu, static_cast<float>(r.h) / ppu};
}

SpriteRef Sprite::Create(std::shared_ptr<const Texture> texture, RectI rect, Vec2 pivot, float pixelsPerUnit,
                         std::string name) {
  auto s = std::make_shared<Sprite>();
  // Must come before the texture is moved from below. A texture named "art/moon.png" gives the
  // name "moon".
  if (name.empty() && texture) name = std::filesystem::path(texture->name()).stem().string();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  s->name = std::move(name);
  return s;
}

Affine2 SpriteQuad(const Sprite& sprite, bool flipX, bool flipY) {
  const Vec2 size = sprite.size();
  const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  // unit square -> region scaled to world units, pivot at the origin, then mirrored about it
  Affine2 m;
  m.a = size.x * sx;
  m.d = size.y * sy;
  // The sign is applied to the offset as well as the scale, which keeps the pivot at the origin.
  // With width 2 and pivot x 0.25 the quad spans -0.5 to 1.5; flipped, a is -2 and tx is 0.5, so
  // it spans 0.5 to -1.5.
  m.tx = -sprite.pivot.x * size.x * sx;
  m.ty = -sprite.pivot.y * size.y * sy;
  return m;
}

namespace {

RectI ReadRect(const Json& j, ReadContext& ctx) {
  if (!j.is_array() || j.size() != 4) ctx.Fail("\"rect\" must be [x, y, w, h] in texels");
  int v[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!j[i].is_number_integer()) ctx.Fail("\"rect\" must be [x, y, w, h] in whole texels");
    v[i] = j[i].get<int>();
  }
  // A zero width or height is refused because an empty rect means the whole texture to region().
  if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0) ctx.Fail("\"rect\" needs x, y >= 0 and w, h > 0");
  return {v[0], v[1], v[2], v[3]};
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, RectI rect, ReadContext& ctx) {
  if (!Engine::exists()) ctx.Fail("a sprite can only be read while an engine runs");
  Engine& engine = Engine::Current();
  // The stand-in for a missing file is as large as the region the file was meant to give.
  const RectI fallback = rect.empty() ? RectI{0, 0, 100, 100} : rect;
  if (TextureCache* cache = FindTextureCache(engine)) return cache->Load(path, fallback);
  // No renderer in this run (a test engine): read the file every time, still never failing the scene.
  TextureCache once(engine.resources());
  // The returned pointer keeps the texture alive after this local cache is gone. Two sprites
  // naming the same file get separate textures on this path.
  return once.Load(path, fallback);
}

}  // namespace

void FieldCodec<SpriteRef>::Read(const Json& j, SpriteRef& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (j.is_string()) {
    const std::string path = j.get<std::string>();
    if (path.empty()) ctx.Fail("expected a texture path");
    v = Sprite::Create(LoadTexture(path, {}, ctx));
    return;
  }
  if (!j.is_object()) ctx.Fail(R"(expected a texture path, or {"texture": path, "rect": [x, y, w, h], ...})");
  auto sprite = std::make_shared<Sprite>();
  std::string path;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    if (key == "texture") {
      if (!value.is_string() || value.get<std::string>().empty()) ctx.Fail("\"texture\" must be a texture path");
      path = value.get<std::string>();
    } else if (key == "rect") {
      sprite->rect = ReadRect(value, ctx);
    } else if (key == "pivot") {
      if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        ctx.Fail("\"pivot\" must be [x, y] in 0..1");
      sprite->pivot = {value[0].get<float>(), value[1].get<float>()};
    } else if (key == "pixelsPerUnit") {
      if (!value.is_number() || value.get<float>() <= 0) ctx.Fail("\"pixelsPerUnit\" must be a number above 0");
      sprite->pixelsPerUnit = value.get<float>();
    } else if (key == "name") {
      if (!value.is_string()) ctx.Fail("\"name\" must be a string");
      sprite->name = value.get<std::string>();
    } else {
      ctx.Fail("unknown sprite key \"" + key + "\" (known: texture, rect, pivot, pixelsPerUnit, name)");
    }
  }
  if (path.empty()) ctx.Fail("a sprite needs \"texture\"");
  sprite->texture = LoadTexture(path, sprite->rect, ctx);
  if (sprite->name.empty()) sprite->name = std::filesystem::path(path).stem().string();
  const RectI r = sprite->region();
  if (sprite->texture && !sprite->texture->missing() &&
      (r.x + r.w > sprite->texture->width() || r.y + r.h > sprite->texture->height()))
    ctx.Fail("\"rect\" goes beyond the " + std::to_string(sprite->texture->width()) + "x" +
             std::to_string(sprite->texture->height()) + " texels of \"" + path + "\"");
  v = std::move(sprite);
}

}  // namespace engine
