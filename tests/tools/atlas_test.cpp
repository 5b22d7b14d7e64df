// The atlas packer of the content build, run as the build runs it: clip sprites become pages whose index the game's
// sprite loader reads (names, texel rectangles, pivots), the pixels land where the index says with empty padding
// around them, the same art gives the same bytes, stale pages go, and every kind of bad input names its file.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/draw_list.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

#ifdef GRUMBLENOOK_ATLAS

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

const fs::path kAtlasClips = fs::path(GRUMBLENOOK_FIXTURES_DIR) / "atlas" / "clips";

// The status is what std::system returned, not a decoded exit code: 0 is success, and the tests
// only tell zero from nonzero.
struct PackRun {
  int status;
  std::string errors;
};

// The output folder is made first because the shell opens errors.txt inside it before the packer
// starts. Paths are put in single quotes and so must not contain one; the options go in unquoted,
// so that "--size 16" reaches the packer as two arguments.
PackRun Pack(const fs::path& clips, const fs::path& generated, const std::string& options = "") {
  fs::create_directories(generated);
  const fs::path errors = generated / "errors.txt";
  const std::string command = std::string(GRUMBLENOOK_ATLAS) + " " + options + " '" + clips.string() + "' '" +
                              generated.string() + "' 2> '" + errors.string() + "'";
  const int status = std::system(command.c_str());
  return {status, ReadBytes(errors)};
}

// A missing page file reads as an empty string, on which parse throws, so callers make sure first
// that the run succeeded or that the page exists.
nlohmann::json Index(const fs::path& generated, int page) {
  return nlohmann::json::parse(ReadBytes(generated / "atlas" / ("atlasSD-" + std::to_string(page) + ".json")));
}

// A texel as 8-bit channels, as the PNG holds it.
std::array<int, 4> Bytes(const engine::Color& c) {
  // Rounding matters here: a channel stored as 128/255 may come back a hair under 128 after the
  // multiplication, and truncation would make it 127.
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))};
}

// A grey rectangle filling the whole picture. The extra attributes go on the root element, which
// is how the pivot case below plants its bad data-pivot.
std::string Svg(int w, int h, const std::string& rootAttributes = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" " + rootAttributes + "><rect width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"#808080\"/></svg>";
}

TEST(AtlasTest, PacksTheSpritesIntoAPageTheLoaderReads) {
  TempDir out;
  const PackRun run = Pack(kAtlasClips, out.path());
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json index = Index(out.path(), 0);
  EXPECT_EQ(index["page"], "atlasSD-0");
  EXPECT_EQ(index["texture"], "atlas/atlasSD-0.png");
  EXPECT_FALSE(fs::exists(out.path() / "atlas" / "atlasSD-1.json"));

  struct Expected {
    std::string name;
    int w, h;
    double px, py;
    std::array<int, 4> colour;  // r, g, b, a
  };
  // Index entries are compared with this list by position, so it must stay in the order in which
  // the packer lists the sprites.
  const std::vector<Expected> expected = {
      {"box_0", 10, 6, 0.5, 0.5, {255, 0, 0, 255}},
      {"box_1_bloodPart", 8, 12, 0.25, 0.75, {0, 255, 0, 255}},
      {"dot_staticMovieClip", 7, 7, 0.5, 0.0, {0, 0, 255, 128}},
  };
  const auto& sprites = index["sprites"];
  // Fatal on a mismatch, since the loop below reads sprites[i] for each expected entry and a const
  // JSON array has no bounds check.
  ASSERT_EQ(sprites.size(), expected.size()) << index.dump();

  std::string error;
  const auto page = engine::Texture::LoadPng(out.path() / "atlas" / "atlasSD-0.png", "atlasSD-0", &error);
  ASSERT_TRUE(page) << error;

  std::vector<engine::RectI> rects;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    const auto& s = sprites[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(s["name"], e.name);
    const engine::RectI r{s["rect"][0], s["rect"][1], s["rect"][2], s["rect"][3]};
    EXPECT_EQ(r.w, e.w);
    EXPECT_EQ(r.h, e.h);
    EXPECT_DOUBLE_EQ(s["pivot"][0].get<double>(), e.px);
    EXPECT_DOUBLE_EQ(s["pivot"][1].get<double>(), e.py);
    // Two texels of padding to the page's edges.
    EXPECT_GE(r.x, 2);
    EXPECT_GE(r.y, 2);
    // With the left edge check this asks for padding on both sides: a sprite 10 wide at x = 2
    // needs a page at least 14 wide.
    EXPECT_LE(r.x + r.w + 2, page->width());
    EXPECT_LE(r.y + r.h + 2, page->height());
    // The sprite's own pixels, corner to corner, and nothing drawn in the ring just outside it.
    for (const auto& [x, y] : {std::pair{r.x, r.y}, std::pair{r.x + r.w - 1, r.y + r.h - 1}}) {
      const auto c = Bytes(page->Texel(x, y));
      EXPECT_EQ(c[0], e.colour[0]);
      EXPECT_EQ(c[1], e.colour[1]);
      EXPECT_EQ(c[2], e.colour[2]);
      // Alpha gets one step of slack, as a partial opacity may round either way: for 128, the
      // values 127 to 129 pass.
      EXPECT_NEAR(c[3], e.colour[3], 1);
    }
    // One texel just outside each side, level with a corner. For a 10x6 sprite at (2, 2) these are
    // (1, 2), (12, 7), (2, 1) and (11, 8).
    for (const auto& [x, y] : {std::pair{r.x - 1, r.y}, std::pair{r.x + r.w, r.y + r.h - 1}, std::pair{r.x, r.y - 1},
                               std::pair{r.x + r.w - 1, r.y + r.h}}) {
      EXPECT_EQ(Bytes(page->Texel(x, y))[3], 0) << x << "," << y;
    }
    rects.push_back(r);
  }
  // Two texels between any two sprites.
  for (std::size_t a = 0; a < rects.size(); ++a) {
    for (std::size_t b = a + 1; b < rects.size(); ++b) {
      const auto& p = rects[a];
      const auto& q = rects[b];
      // Two sprites are apart when a gap of two texels separates them along at least one axis. If
      // p starts at x = 2 and is 10 wide, a q to its right must start at x = 14 or later, whatever
      // their heights.
      const bool apart = p.x + p.w + 2 <= q.x || q.x + q.w + 2 <= p.x || p.y + p.h + 2 <= q.y || q.y + q.h + 2 <= p.y;
      EXPECT_TRUE(apart) << expected[a].name << " and " << expected[b].name;
    }
  }
}

TEST(AtlasTest, TheSameArtGivesTheSameBytesAndStalePagesGo) {
  TempDir first, second;
  // A page left by an earlier, larger run would be indexed by the game after the real ones.
  WriteBytes(second.path() / "atlas" / "atlasSD-1.json", "{}");
  WriteBytes(second.path() / "atlas" / "atlasSD-1.png", "stale");
  // The two runs differ in output path and in what the folder held before, so equal bytes show
  // that neither leaks into the result.
  ASSERT_EQ(Pack(kAtlasClips, first.path()).status, 0);
  ASSERT_EQ(Pack(kAtlasClips, second.path()).status, 0);
  for (const char* file : {"atlasSD-0.png", "atlasSD-0.json"}) {
    EXPECT_TRUE(
        testing_support::HoldsBytes(second.path() / "atlas" / file, ReadBytes(first.path() / "atlas" / file)));
  }
  EXPECT_FALSE(fs::exists(second.path() / "atlas" / "atlasSD-1.json"));
  EXPECT_FALSE(fs::exists(second.path() / "atlas" / "atlasSD-1.png"));
}

TEST(AtlasTest, SpritesThatDoNotShareAPageSpreadOverPagesEachOnce) {
  TempDir out;
  // A 16-texel page holds one 10x6 or 8x12 sprite with its padding, never two of them.
  const PackRun run = Pack(kAtlasClips, out.path(), "--size 16");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::map<std::string, int> seen;
  int pages = 0;
  // Pages are counted up to the first missing number, so a gap in the numbering would show as too
  // few pages and missing sprites.
  while (fs::exists(out.path() / "atlas" / ("atlasSD-" + std::to_string(pages) + ".json"))) {
    const auto index = Index(out.path(), pages);
    EXPECT_EQ(index["texture"], "atlas/atlasSD-" + std::to_string(pages) + ".png");
    // Counting instead of just collecting the names lets a sprite packed twice show up as 2.
    for (const auto& s : index["sprites"])
      ++seen[s["name"].get<std::string>()];
    ++pages;
  }
  // Even the 7x7 dot needs its own page: under the 10x6 box it would take 2 + 6 + 2 + 7 + 2 = 19
  // texels of height, more than 16.
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(seen, (std::map<std::string, int>{{"box_0", 1}, {"box_1_bloodPart", 1}, {"dot_staticMovieClip", 1}}));
}

TEST(AtlasTest, BadArtFailsTheStepNamingTheFile) {
  struct Case {
    std::string what;
    std::map<std::string, std::string> files;  // path under the clips folder -> contents
    // The culprit and the reason are substrings looked for separately in the packer's error
    // output, so the wording around them is free to change.
    std::string options, culprit, reason;
  };
  std::map<std::string, std::string> eleven;
  // A 16-texel page has room for one 10x10 sprite, as two in a row would need 2 + 10 + 2 + 10 + 2
  // = 26 texels. Eleven sprites therefore need eleven pages, one past the limit. Numbering from 10
  // gives the names many_10 to many_20.
  for (int i = 0; i < 11; ++i)
    eleven["many/many_" + std::to_string(10 + i) + ".svg"] = Svg(10, 10);
  // The first two cases put a good file beside the bad one, so the message has to pick out the
  // right one. In "too large" the sprite is 30 wide and would fit a 32-texel page by itself; it is
  // the padding, 30 + 4 = 34, that makes it too big.
  const std::vector<Case> cases = {
      {"malformed",
       {{"a/a_0.svg", Svg(4, 4)}, {"b/b_0.svg", "<svg width=\"4\" height=\"4\"><rect"}},
       "",
       "b_0.svg",
       "not a well-formed SVG"},
      {"no underscore", {{"a/a_0.svg", Svg(4, 4)}, {"plank/plank.svg", Svg(4, 4)}}, "", "plank.svg", "has no \"_\""},
      {"twice", {{"a/x_0.svg", Svg(4, 4)}, {"b/x_0.svg", Svg(4, 4)}}, "", "b/x_0.svg", "also used by"},
      {"pivot", {{"a/a_0.svg", Svg(4, 4, "data-pivot=\"0.5\"")}}, "", "a_0.svg", "data-pivot"},
      {"no size",
       {{"a/a_0.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>"}},
       "",
       "a_0.svg",
       "width and a height"},
      {"too large", {{"a/a_0.svg", Svg(30, 10)}}, "--size 32", "a_0.svg", "larger than an atlas page"},
      {"eleven pages", eleven, "--size 16", "many_", "more than 10 atlas pages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const auto& [path, text] : c.files)
      WriteBytes(dir.path() / "clips" / path, text);
    const PackRun run = Pack(dir.path() / "clips", dir.path() / "generated", c.options);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find(c.culprit), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    // A failed run must leave no first page behind, even in the eleven-page case, where ten pages
    // could be filled before the limit is met.
    EXPECT_FALSE(fs::exists(dir.path() / "generated" / "atlas" / "atlasSD-0.json"));
  }
}

}  // namespace

#endif
