#pragma once
// The seam between whatever wants something drawn this frame (sprite renderers, interface canvases, later particles)
// and the renderer that draws it: textures, one quad per draw, the key that orders draws, and the frame's list.
//
// A Texture is CPU-side pixels with a name (the content path for files); the renderer uploads it to its backend on
// first use and frees that copy with the texture or the backend, whichever goes first, so textures may be made,
// kept and dropped by anyone, with or without a renderer in the run. Textures are immutable: a changed label is a
// new texture. A draw list holds raw Texture pointers: whoever adds a quad keeps its texture alive until the frame
// has been drawn (the end of Render).
//
// Order: sorting layer (index in project.json "sortingLayers"), then sorting order, then sequence (creation order of
// the submitter), then subOrder (order inside one submitter), then the order of Add. Sorting never allocates once the
// list has grown to its steady size, and the list keeps its capacity when cleared each frame.
//
// Never include SDL here: game code sees these types. The SDL side of a texture is in texture_sdl.h (engine only).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;
class Project;
class Resources;
struct TextureData;

// A rectangle of whole pixels. For texels: origin at the image's top-left corner, y growing down (image row order).
struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  constexpr bool operator==(const RectI&) const = default;
};

class Texture {
 public:
  // rgba: width * height texels, 4 bytes each (r, g, b, a, straight alpha), top row first.
  static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height, std::span<const uint8_t> rgba);
  // A PNG file; nullptr with *error set (naming the file and what is wrong) when it is missing or unreadable.
  static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string name, std::string* error);
  // The stand-in drawn for a texture that failed to load: opaque magenta, so the hole is seen, never a crash.
  static std::shared_ptr<Texture> Missing(std::string name, int width, int height);

  explicit Texture(std::unique_ptr<TextureData> data);  // use the factories above
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const;
  int width() const;
  int height() const;
  bool missing() const;  // made by Missing()
  // One texel as bytes (r, g, b, a); transparent black outside the image.
  Color Texel(int x, int y) const;

  TextureData& data() const { return *data_; }  // the engine's side (texture_sdl.h)

 private:
  std::unique_ptr<TextureData> data_;
};

// The run's textures by content path ("art/bricks.png"), found as the run's resources find files (the content folder,
// then the build's generated content), each file read once. A file that is missing or broken logs one error naming
// it and gives the magenta stand-in (sized by `fallbackSize`, texels) from then on.
class TextureCache {
 public:
  explicit TextureCache(const Resources& resources) : resources_(resources) {}
  std::shared_ptr<Texture> Load(const std::string& contentPath, RectI fallbackSize = {0, 0, 100, 100});
  void Clear() { textures_.clear(); }

 private:
  const Resources& resources_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

struct DrawKey {
  int sortingLayer = 0;   // index in project.json "sortingLayers"
  int sortingOrder = 0;   // order inside the layer
  uint64_t sequence = 0;  // creation order of the submitter: the tie-break
  int subOrder = 0;       // order inside one submitter, e.g. a canvas's hierarchy
};

// Where a quad's toWorld lands.
enum class DrawSpace : uint8_t {
  World,   // world units, seen through the game camera
  Screen,  // logical screen pixels (the screen size of the run), origin at the bottom-left, y up
};

struct DrawQuad {
  const Texture* texture = nullptr;  // nullptr: a flat rectangle of `color`
  RectI source;                      // texels of texture; empty: the whole texture
  Affine2 toWorld;                   // maps the unit square (0,0)-(1,1), v up, onto the target space
  Color color;                       // multiplies the texels; alpha blends
  DrawSpace space = DrawSpace::World;
  bool clip = false;  // when set, only the part inside clipRect is drawn
  RectI clipRect;     // logical screen pixels, origin at the bottom-left, y up (like DrawSpace::Screen)
};

class DrawList {
 public:
  void Add(const DrawKey& key, const DrawQuad& quad) { items_.push_back({key, quad, items_.size()}); }
  void Clear() { items_.clear(); }
  // Orders by layer, order, sequence, subOrder, then the order of Add (so equal keys keep their order).
  void Sort();
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  struct Item {
    DrawKey key;
    DrawQuad quad;
    size_t added = 0;
  };
  const std::vector<Item>& items() const { return items_; }

 private:
  std::vector<Item> items_;
};

// Something that adds its own quads to every frame (an interface subsystem's canvases). The renderer calls every
// source once per frame during Render, after collecting the sprites and before sorting.
class DrawSource {
 public:
  virtual ~DrawSource() = default;
  virtual void SubmitDraws(DrawList& list) = 0;
};

// The index of a sorting layer named in project.json "sortingLayers", or -1 when there is no such layer.
int SortingLayerIndex(const Project& project, std::string_view name);

// The renderer's services for other subsystems, or nullptr when the run draws nothing (a test engine without a
// renderer): textures still work without it (Texture's factories), they are just not cached.
TextureCache* FindTextureCache(Engine& engine);
// Adds or removes a source of draws; returns false when the run has no renderer. A source must be removed before it
// is destroyed (or outlive the renderer).
bool AddDrawSource(Engine& engine, DrawSource& source);
void RemoveDrawSource(Engine& engine, DrawSource& source);

}  // namespace engine
