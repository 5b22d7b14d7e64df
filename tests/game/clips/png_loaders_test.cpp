// Pictures read from PNG files at run time: where a picture's file is looked for, the sprite made from it, and the
// two loader components as a scene sets them up.
#include "game/clips/png_loaders.h"

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/shell/utils.h"
#include "tests/game/clips/clip_test_content.h"
#include "tests/game/log_capture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The folders are told apart by what is written to each: "both" lies in the two of them, "built"
// only in the generated one, so the first must resolve to the content folder and the second fall
// through to the other. Only a path is asked for, so a single byte serves as the picture.
TEST(ClipPngLoaders, APictureIsLookedForInTheContentFolderThenTheGeneratedOne) {
  clip_test::ClipContent content;
  content.Start();
  content.WriteContent("backs/both.png", "x");
  content.WriteGenerated("backs/both.png", "x");
  content.WriteGenerated("backs/built.png", "x");

  struct Case {
    const char* name;
    std::optional<fs::path> expected;  // nullopt: refused, empty path
  };
  // Names carry no extension; the lookup adds ".png". "backs/../../outside" is refused although it
  // begins inside: "backs" cancels the first ".." and the second climbs above the folder.
  const std::vector<Case> cases = {
      {"backs/both", content.content() / "backs/both.png"},
      {"/backs/both", content.content() / "backs/both.png"},  // as level code writes "/backs/" + name
      {"backs/built", content.generated() / "backs/built.png"},
      {"backs/none", content.content() / "backs/none.png"},  // where it would be; it does not exist
      {"../outside", std::nullopt},
      {"backs/../../outside", std::nullopt},
      {"backs\\both", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture log;
    const fs::path path = game::Utils::GetPathForLoadFromFile(c.name);
    if (c.expected) {
      EXPECT_EQ(path, *c.expected);
      EXPECT_THAT(log.errors(), IsEmpty());
    } else {
      // A refused name gives an empty path and one error line, whereas a picture that merely does
      // not exist, "backs/none", gives a path and logs nothing.
      EXPECT_TRUE(path.empty()) << path;
      EXPECT_EQ(log.errors().size(), 1u);
    }
  }
}

// Each row asks for one picture at one size and checks the log first, then the sprite. The sizes
// on disk, 4x2 and 4x4, let a request match exactly, cover a part, or ask for more than there is.
TEST(ClipPngLoaders, ASpriteFromAPngCoversTheAskedRegionFromTheBottomLeftOrIsNothing) {
  clip_test::ClipContent content;
  content.Start();
  clip_test::WritePng(content.content() / "pics/exact.png", 4, 2);
  clip_test::WritePng(content.generated() / "pics/large.png", 4, 4);
  content.WriteContent("pics/notPng.png", "these bytes are no picture");

  struct Case {
    const char* name;
    int width, height;
    std::optional<engine::RectI> region;  // nullopt: no sprite
    std::string error;                    // empty: nothing logged
  };
  // For "pics/large" the asked 2x2 region is the bottom left of a 4x4 picture; with rows counted
  // from the top it starts at y = 4 - 2 = 2, hence {0, 2, 2, 2}.
  const std::vector<Case> cases = {
      {"pics/exact", 4, 2, engine::RectI{0, 0, 4, 2}, ""},
      {"pics/large", 2, 2, engine::RectI{0, 2, 2, 2}, ""},  // texel rows run from the top
      {"pics/none", 4, 4, std::nullopt, ""},                // absent: nothing, and silently
      {"pics/notPng", 4, 4, std::nullopt, "not a PNG"},
      {"pics/exact", 8, 2, std::nullopt, "4x2 texels, smaller than the 8x2"},
      {"pics/exact", 0, 2, std::nullopt, "above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    test::LogCapture log;
    engine::SpriteRef sprite = game::Utils::GetSpriteFromPng(c.name, c.width, c.height);
    if (c.error.empty()) {
      EXPECT_THAT(log.errors(), IsEmpty());
    } else {
      // An ASSERT, because the next line reads errors()[0].
      ASSERT_EQ(log.errors().size(), 1u);
      EXPECT_THAT(log.errors()[0], AllOf(HasSubstr(std::string(c.name) + ".png"), HasSubstr(c.error)));
    }
    if (!c.region) {
      EXPECT_EQ(sprite, nullptr);
      continue;
    }
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, *c.region);
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
    EXPECT_EQ(sprite->name, fs::path(c.name).filename().string());
    EXPECT_EQ(sprite->texture->name(), sprite->name);
    // Compares the pixels themselves at the region's first corner, (0, 2) for "pics/large", since
    // the checks above would pass on a texture with the right name and the wrong contents.
    EXPECT_EQ(sprite->texture->Texel(c.region->x, c.region->y), clip_test::PictureTexel(c.region->x, c.region->y));
  }
}

// "Back" names no picture and no scale, so these must come from its placeholder and from the
// component's default. "Hole" names a picture that the test does not write. "Loader" has no
// renderer of its own and points at "Sign" by object name.
constexpr const char* kPictureScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas", "sortingLayerName": "UI"}, {"type": "RectTransform"}],
   "children": [
     {"name": "Back",
      "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "art/menuBack.png"},
                     {"type": "ImageLoadFromPng", "width": 4, "height": 4}]},
     {"name": "Hole",
      "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "art/menuBack.png"},
                     {"type": "ImageLoadFromPng", "nameObject": "pics/none", "scale": 3}]}
   ]},
  {"name": "Sign", "components": [{"type": "SpriteRenderer", "sprite": "art/menuBack.png"}]},
  {"name": "Loader",
   "components": [{"type": "SpriteToSpriteRendererPngLoader", "nameObject": "pics/sign", "spriteRendered": "Sign",
                   "scale": 2, "width": 2, "height": 2}]}
]})";

TEST(ClipPngLoaders, TheLoadersSwapTheirPlaceholderForThePictureAndKeepItWhenThereIsNone) {
  clip_test::ClipContent content({"pictures"});
  content.WriteContent("scenes/pictures.json", kPictureScene);
  clip_test::WritePng(content.content() / "art/menuBack.png", 2, 2);  // the placeholder: its name names the picture
  // Same file name as the placeholder but another folder and size, so 4x4 against 2x2 shows which
  // one is in use.
  clip_test::WritePng(content.content() / "menuBack.png", 4, 4);
  clip_test::WritePng(content.generated() / "pics/sign.png", 2, 2);
  auto& harness = content.Start();

  // Set up before the load, because the loaders report during it.
  test::LogCapture log;
  ASSERT_TRUE(harness.engine().scenes().LoadNow("pictures"));
  auto& world = harness.engine().world();

  engine::SceneObject* back = world.Find("Back");
  ASSERT_NE(back, nullptr);
  const engine::SpriteRef& picture = back->GetComponent<engine::Image>()->sprite();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->region(), (engine::RectI{0, 0, 4, 4}));
  EXPECT_EQ(picture->texture->width(), 4) << "the picture, not the 2x2 placeholder";
  EXPECT_EQ(back->transform().localScale(), (engine::Vec3{1.65f, 1.65f, 1}));
  // Folder and extension are dropped from "art/menuBack.png", which leads to "menuBack.png" at the
  // content root.
  EXPECT_EQ(back->GetComponent<game::ImageLoadFromPng>()->nameObject, "menuBack");

  // The loader fills the renderer it is given, on another object, and scales its own.
  engine::SceneObject* sign = world.Find("Sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->GetComponent<engine::SpriteRenderer>()->sprite()->name, "sign");
  EXPECT_EQ(sign->transform().localScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(world.Find("Loader")->transform().localScale(), (engine::Vec3{2, 2, 1}));

  engine::SceneObject* hole = world.Find("Hole");
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->GetComponent<engine::Image>()->sprite()->name, "menuBack") << "the placeholder stays";
  // GetSpriteFromPng is silent about an absent picture, as tested above, but a loader left without
  // one logs the object and the file. The count covers the whole load, so the other two loaders
  // must log nothing.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], AllOf(HasSubstr("\"Hole\""), HasSubstr("pics/none.png")));
}

}  // namespace
