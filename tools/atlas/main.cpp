// grumblenook-atlas: rasterises every clip sprite (content/art/clips/**/*.svg) and packs them into the atlas pages
// the game indexes, atlasSD-0 ... atlasSD-9, each a PNG and a JSON index beside it:
//
//   grumblenook-atlas [--size N] [--padding N] CLIPS_DIR GENERATED_DIR
//
// writes GENERATED_DIR/atlas/atlasSD-<page>.png and .json, where the JSON is
//   {"page": "atlasSD-0", "texture": "atlas/atlasSD-0.png",
//    "sprites": [{"name": "cannonBaza_0", "rect": [x, y, w, h], "pivot": [px, py]}, ...]}
// with rect in texels from the page's top-left and pivot in 0..1 of the rect from its bottom-left corner. A sprite's
// name is its file name without ".svg"; its size is the size the SVG declares (one SVG pixel, one texel); its pivot
// is the root's data-pivot="px py" (default "0.5 0.5").
//
// The output depends on the sprites only: files are read in name order, placed tallest first (ties by name) and
// listed by name, so the same art gives the same bytes. Pages of an earlier run past the last one written are
// removed, because the game indexes pages up to the first missing one and would pick up a stale page.
//
// Any problem (an SVG that does not parse or draw, a name without "_", a name used twice, a bad pivot, a sprite
// larger than a page, more than ten pages) names the file on stderr and exits 1 without writing any page.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "tools/atlas/skyline_packer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAtlasName = "atlasSD";
constexpr int kMaxPages = 10;  // page digits 0..9

struct Failure {
  std::string message;
};

struct SpriteSource {
  std::string name;
  fs::path file;
  double pivotX = 0.5, pivotY = 0.5;
  int width = 0, height = 0;
  cairo_surface_t* pixels = nullptr;  // owned; released by Sprites
  atlas::Placement at;
};

// Owns the rasterised sprites so that every exit path releases them.
class Sprites {
 public:
  Sprites() = default;
  Sprites(const Sprites&) = delete;
  Sprites& operator=(const Sprites&) = delete;
  ~Sprites() {
    for (auto& s : list)
      if (s.pixels) cairo_surface_destroy(s.pixels);
  }
  std::vector<SpriteSource> list;
};

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "0.5 0.2" (or with a comma between): two numbers in 0..1, read the same way in every locale.
void ReadPivot(const std::string& text, SpriteSource& sprite) {
  std::vector<std::string_view> fields;
  std::string_view rest(text);
  while (!rest.empty()) {
    const auto start = rest.find_first_not_of(" \t\r\n,");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const auto end = rest.find_first_of(" \t\r\n,");
    fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  std::optional<double> x, y;
  if (fields.size() == 2) {
    x = ParseNumber(fields[0]);
    y = ParseNumber(fields[1]);
  }
  if (!x || !y || *x < 0 || *x > 1 || *y < 0 || *y > 1)
    throw Failure{sprite.file.string() + ": data-pivot \"" + text + "\" is not two numbers in 0..1"};
  sprite.pivotX = *x;
  sprite.pivotY = *y;
}

void Rasterise(SpriteSource& sprite, const atlas::SkylinePacker& packer) {
  const std::string file = sprite.file.string();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_file(sprite.file.c_str());
  if (!parsed)
    throw Failure{file + ": not a well-formed SVG: " + parsed.description() + " at byte " +
                  std::to_string(parsed.offset)};
  const pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "svg") throw Failure{file + ": the root element is not <svg>"};
  if (const pugi::xml_attribute pivot = root.attribute("data-pivot")) ReadPivot(pivot.value(), sprite);

  GError* error = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(file.c_str(), &error);
  if (!svg) {
    Failure failure{file + ": cannot read the SVG: " + (error ? error->message : "unknown error")};
    if (error) g_error_free(error);
    throw failure;
  }
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(svg, &w, &h) || w < 1 || h < 1) {
    g_object_unref(svg);
    throw Failure{file + ": the SVG needs a width and a height in pixels"};
  }
  sprite.width = static_cast<int>(std::ceil(w - 1e-6));
  sprite.height = static_cast<int>(std::ceil(h - 1e-6));
  if (!packer.FitsOnAPage(sprite.width, sprite.height)) {
    g_object_unref(svg);
    throw Failure{file + ": " + std::to_string(sprite.width) + "x" + std::to_string(sprite.height) +
                  " is larger than an atlas page"};
  }
  sprite.pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, sprite.height);
  cairo_t* cr = cairo_create(sprite.pixels);
  const RsvgRectangle viewport{0, 0, w, h};
  const bool ok = rsvg_handle_render_document(svg, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(svg);
  if (!ok) {
    Failure failure{file + ": cannot draw the SVG: " + (error ? error->message : "unknown error")};
    if (error) g_error_free(error);
    throw failure;
  }
}

std::vector<SpriteSource> Collect(const fs::path& clips) {
  std::vector<SpriteSource> found;
  std::error_code ec;
  if (!fs::is_directory(clips, ec)) throw Failure{clips.string() + ": no such folder"};
  for (const auto& entry : fs::recursive_directory_iterator(clips)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    SpriteSource sprite;
    sprite.name = entry.path().stem().string();
    sprite.file = entry.path();
    found.push_back(std::move(sprite));
  }
  // Directory order is the file system's; names (then paths, for the duplicate message) are ours.
  std::sort(found.begin(), found.end(), [](const SpriteSource& a, const SpriteSource& b) {
    return a.name != b.name ? a.name < b.name : a.file < b.file;
  });
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].name.find('_') == std::string::npos)
      throw Failure{found[i].file.string() + ": the sprite name \"" + found[i].name +
                    "\" has no \"_\" (a clip's part is C_N, a static clip's sprite C_staticMovieClip)"};
    if (i > 0 && found[i].name == found[i - 1].name)
      throw Failure{found[i].file.string() + ": the sprite name \"" + found[i].name + "\" is also used by " +
                    found[i - 1].file.string()};
  }
  return found;
}

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n)
    p *= 2;
  return p;
}

std::string PageName(int page) {
  return std::string(kAtlasName) + "-" + std::to_string(page);
}

void WritePage(const fs::path& outDir, int page, const std::vector<const SpriteSource*>& sprites, int padding) {
  // The page is as small as its sprites allow, in powers of two, never more than the packer's side.
  int right = 1, bottom = 1;
  for (const SpriteSource* s : sprites) {
    right = std::max(right, s->at.x + s->width + padding);
    bottom = std::max(bottom, s->at.y + s->height + padding);
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PowerOfTwoAtLeast(right), PowerOfTwoAtLeast(bottom));
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (const SpriteSource* s : sprites) {
    cairo_set_source_surface(cr, s->pixels, s->at.x, s->at.y);
    cairo_rectangle(cr, s->at.x, s->at.y, s->width, s->height);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  const fs::path png = outDir / (PageName(page) + ".png");
  const cairo_status_t written = cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  if (written != CAIRO_STATUS_SUCCESS) throw Failure{png.string() + ": cannot write the page"};

  // One sprite a line, keys in the order of the format's description.
  std::string text =
      "{\"page\": \"" + PageName(page) + "\", \"texture\": \"atlas/" + PageName(page) + ".png\", \"sprites\": [";
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const SpriteSource& s = *sprites[i];
    const auto number = [](double v) { return nlohmann::json(v).dump(); };  // shortest form that reads back
    text += (i ? ",\n  " : "\n  ");
    text += "{\"name\": " + nlohmann::json(s.name).dump() + ", \"rect\": [" + std::to_string(s.at.x) + ", " +
            std::to_string(s.at.y) + ", " + std::to_string(s.width) + ", " + std::to_string(s.height) +
            "], \"pivot\": [" + number(s.pivotX) + ", " + number(s.pivotY) + "]}";
  }
  text += sprites.empty() ? "]}\n" : "\n]}\n";
  const fs::path json = outDir / (PageName(page) + ".json");
  std::ofstream out(json, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw Failure{json.string() + ": cannot write the index"};
}

int Run(int argc, char** argv) {
  int size = 2048, padding = 2;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--size" || arg == "--padding") && i + 1 < argc) {
      const auto value = ParseNumber(argv[++i]);
      if (!value || *value < 0 || *value > 16384 || *value != std::floor(*value))
        throw Failure{arg + ": expected a whole number of pixels"};
      (arg == "--size" ? size : padding) = static_cast<int>(*value);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2 || size <= 2 * padding) {
    std::fprintf(stderr, "usage: %s [--size N] [--padding N] CLIPS_DIR GENERATED_DIR\n", argv[0]);
    return 2;
  }
  const fs::path outDir = fs::path(paths[1]) / "atlas";

  atlas::SkylinePacker packer(size, padding, kMaxPages);
  Sprites sprites;
  sprites.list = Collect(paths[0]);
  for (auto& s : sprites.list)
    Rasterise(s, packer);

  std::vector<SpriteSource*> order;
  for (auto& s : sprites.list)
    order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](const SpriteSource* a, const SpriteSource* b) {
    return a->height != b->height ? a->height > b->height : a->width > b->width;
  });
  for (SpriteSource* s : order) {
    const auto at = packer.Place(s->width, s->height);
    if (!at)
      throw Failure{s->file.string() + ": does not fit: the sprites need more than " + std::to_string(kMaxPages) +
                    " atlas pages of " + std::to_string(size) + "x" + std::to_string(size)};
    s->at = *at;
  }

  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) throw Failure{outDir.string() + ": cannot make the folder: " + ec.message()};
  for (int page = 0; page < packer.pageCount(); ++page) {
    std::vector<const SpriteSource*> on;  // in name order, as sprites.list is
    for (const auto& s : sprites.list)
      if (s.at.page == page) on.push_back(&s);
    WritePage(outDir, page, on, padding);
  }
  for (int page = packer.pageCount(); page < kMaxPages; ++page) {
    fs::remove(outDir / (PageName(page) + ".png"), ec);
    fs::remove(outDir / (PageName(page) + ".json"), ec);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Failure& f) {
    std::fprintf(stderr, "%s\n", f.message.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grumblenook-atlas: %s\n", e.what());
  }
  return 1;
}
