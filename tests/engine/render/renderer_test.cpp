// The renderer on the fixture scene: what is drawn where, in which order, what a bad texture leaves, and sprite
// renderers coming and going while frames are drawn.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/render/shot_scene.h"

namespace render_test {
namespace {

// Gives null when no object has the name. Callers that use the result at once rely on the name
// being in the loaded scene.
engine::SpriteRenderer* RendererOf(engine::Engine& e, const char* name) {
  engine::SceneObject* o = e.world().Find(name);
  return o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
}

TEST(RendererTest, HeadlessScreenshotShowsTheSceneAsAPlayerWouldSeeIt) {
  RenderHarness h;
  ASSERT_TRUE(h.engine().scenes().LoadNow("shot"));
  h.harness.Step(2);
  const auto file = h.harness.dataDir() / "shots" / "shot.png";
  std::string error;
  ASSERT_TRUE(h.renderer.SaveScreenshot(file, &error)) << error;
  // A fatal check inside this helper returns only from the helper, so the camera checks below run
  // even when the picture can't be loaded.
  ExpectShotPicture(file);
  ASSERT_NE(h.renderer.lastCamera(), nullptr);
  EXPECT_EQ(h.renderer.lastCamera()->object().name(), "Camera");
}

TEST(RendererTest, SortingFollowsLayerThenOrderThenCreationAndChangesTakeEffectNextFrame) {
  RenderHarness h;
  ASSERT_TRUE(h.engine().scenes().LoadNow("shot"));
  h.harness.Step();
  // Checks the untouched scene first, so that the colours expected after the changes below are
  // known to be real differences.
  for (const Sample& s : kShotSamples)
    EXPECT_TRUE(Near(s.what, h.Pixel(s.world), s.expected));

  // The drawn order itself: keys never go down along the list.
  const auto& items = h.renderer.drawList().items();
  // Comparing neighbours is enough, since the tuples compare field by field and the relation
  // carries along the list. Equal keys are allowed.
  for (size_t i = 1; i < items.size(); ++i) {
    const auto &a = items[i - 1].key, &b = items[i].key;
    EXPECT_LE(std::tie(a.sortingLayer, a.sortingOrder, a.sequence),
              std::tie(b.sortingLayer, b.sortingOrder, b.sequence))
        << "draw " << i;
  }

  auto& e = h.engine();
  // The setters run between frames and the pixels are read only after the next step. At each of
  // the three points the colour must flip: blue to red, red to blue, blue to red.
  RendererOf(e, "OrderOne")->SetSortingOrder(3);                            // now above OrderTwo
  ASSERT_TRUE(RendererOf(e, "DefaultHigh")->SetSortingLayerName("Front"));  // same layer, higher order: above
  RendererOf(e, "EarlierTie")->SetSortingOrder(1);
  EXPECT_FALSE(RendererOf(e, "LaterTie")->SetSortingLayerName("NoSuchLayer"));
  EXPECT_EQ(RendererOf(e, "LaterTie")->sortingLayerName(), "Default")
      << "an unknown layer leaves the layer as it was";
  h.harness.Step();
  EXPECT_TRUE(Near("order raised at run time", h.Pixel({-3, -2}), kRed));
  EXPECT_TRUE(Near("layer changed at run time", h.Pixel({-6, -2}), kBlue));
  EXPECT_TRUE(Near("an order breaks the tie", h.Pixel({0, -2}), kRed));
}

TEST(RendererTest, SpritesComingAndGoingAreDrawnOnlyWhileAliveActiveAndEnabled) {
  RenderHarness h;
  auto& e = h.engine();
  ASSERT_TRUE(e.scenes().LoadNow("shot"));
  h.harness.Step();
  const engine::SpriteRenderer* red = RendererOf(e, "FrontLow");
  const engine::SpriteRenderer* blue = RendererOf(e, "DefaultHigh");
  // Both are dereferenced in the loop below, so a missing one has to end the test here.
  ASSERT_TRUE(red && blue);

  // Many renderers made at run time, some destroyed again out of order: the renderer's list must stay sound.
  std::vector<engine::Ref<engine::SceneObject>> made;
  // All forty sit on one point, where the scene itself shows only background because its sprite
  // there is disabled. Their layer and order are left alone, so creation order alone decides which
  // is on top.
  for (int i = 0; i < 40; ++i) {
    auto& o = e.world().CreateObject("made " + std::to_string(i));
    o.transform().SetPosition({6.0f, 2.0f, 0.0f});
    auto& s = o.AddComponent<engine::SpriteRenderer>();
    s.SetSprite(i == 39 ? blue->sprite() : red->sprite());  // the last made is blue, on top
    made.emplace_back(&o);
  }
  h.harness.Step();
  EXPECT_TRUE(Near("made at run time", h.Pixel({6, 2}), {0, 0, 255}));
  // Removes 1, 4, 7 and so on up to 37, thirteen in all. The blue 39 stays, and so does the red 38
  // that must show once 39 is deactivated.
  for (int i = 1; i < 40; i += 3)
    e.Destroy(made[static_cast<size_t>(i)].get());
  h.harness.Step();
  EXPECT_TRUE(Near("the last one survives", h.Pixel({6, 2}), {0, 0, 255}));
  made[39]->SetActive(false);
  h.harness.Step();
  EXPECT_TRUE(Near("deactivated: the one below shows", h.Pixel({6, 2}), kRed));
  // The list still holds entries for the objects destroyed above, so each is reached through With
  // instead of being dereferenced directly.
  for (const auto& o : made)
    o.With([](engine::SceneObject& x) { x.GetComponent<engine::SpriteRenderer>()->SetEnabled(false); });
  h.harness.Step();
  EXPECT_TRUE(Near("all disabled", h.Pixel({6, 2}), kBack));

  // A new scene takes the old one's sprites with it; the next frame draws only the new one.
  ASSERT_TRUE(e.scenes().LoadNow("broken"));
  // (-6, 2) was the middle of the old scene's plain sprite. Black instead of kBack shows that the
  // background has changed with the scene too.
  h.harness.Step();
  EXPECT_TRUE(Near("old scene gone", h.Pixel({-6, 2}), {0, 0, 0}));
}

TEST(RendererTest, BrokenAndMissingTexturesAreReportedOnceByNameAndDrawnMagenta) {
  engine::log::Init(nullptr, false);  // the log's lines to stderr, where they are caught
  testing::internal::CaptureStderr();
  {
    // The harness lives in its own block so that it is torn down before the log is collected, and
    // lines written during teardown are searched as well.
    RenderHarness h;
    ASSERT_TRUE(h.engine().scenes().LoadNow("broken"));
    h.harness.Step();
    EXPECT_TRUE(Near("truncated PNG", h.Pixel({-3, 0}), {255, 0, 255}));
    EXPECT_TRUE(Near("no such file, whole-texture sprite", h.Pixel({3, 0}), {255, 0, 255}));
    EXPECT_TRUE(Near("not a PNG at all", h.Pixel({0, -3}), {255, 0, 255}));
    // A second load would bring a second report for each file if failed textures were not
    // remembered.
    ASSERT_TRUE(h.engine().scenes().LoadNow("broken"));  // the same files again come from the cache
    h.harness.Step();
  }
  const std::string log = testing::internal::GetCapturedStderr();
  for (const char* file : {"art/broken.png", "art/no-such.png", "art/not-png.png"}) {
    // This finds the file name itself, which lies past the opening of its own report. The search
    // for the longer text with the word texture, starting one character on, can therefore match
    // only a later report.
    const size_t first = log.find(file);
    // Has to be fatal: npos + 1 wraps to 0, and the next search would start again from the
    // beginning of the log.
    ASSERT_NE(first, std::string::npos) << file << " is not named in:\n" << log;
    EXPECT_EQ(log.find(std::string("texture \"") + file, first + 1), std::string::npos)
        << file << " reported more than once:\n"
        << log;
  }
  EXPECT_NE(log.find("broken PNG"), std::string::npos) << log;
  EXPECT_NE(log.find("not a PNG"), std::string::npos) << log;
}

TEST(RendererTest, SpriteAndLayerMistakesInAFileNameTheFieldAndWhatIsWrong) {
  RenderHarness h;
  // Each lookup answers null or false, so the reads below must work without finding anything
  // through these services.
  const engine::ReadContext::Services services{[](const std::string&) { return nullptr; },
                                               [](const std::string&) { return false; },
                                               [](const std::string&) { return false; }};
  // The message is only a fragment to look for, so the rest of the wording may change. In the
  // first case x 6 plus width 4 reaches 10, past the 8 texels.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"texture": "art/quads.png", "rect": [6, 0, 4, 4]})", "goes beyond the 8x8 texels"},
      {R"({"texture": "art/quads.png", "rect": [0, 0, 4]})", "[x, y, w, h]"},
      {R"({"texture": "art/quads.png", "pivot": "middle"})", "\"pivot\""},
      {R"({"texture": "art/quads.png", "size": 3})", "unknown sprite key \"size\""},
      {R"({"rect": [0, 0, 4, 4]})", "needs \"texture\""},
      {R"(12)", "expected a texture path"},
  };
  for (const Case& c : cases) {
    // A fresh context for each case, filled in with the place that the error text must repeat.
    engine::ReadContext ctx("scenes/x.json", services);
    ctx.SetObject("Root/Part");
    ctx.SetComponent("SpriteRenderer");
    ctx.SetField("sprite");
    engine::SpriteRef sprite;
    try {
      engine::FieldCodec<engine::SpriteRef>::Read(engine::Json::parse(c.json), sprite, ctx);
      // Reached only when the read did not throw. It records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("scenes/x.json: object 'Root/Part', component 'SpriteRenderer', field 'sprite'"),
                std::string::npos)
          << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.json << ": " << what;
    }
  }
  engine::ReadContext ctx("scenes/x.json", services);
  engine::SortingLayerName layer;
  // The name is turned into a layer index while it is read, so a misspelt layer fails at loading
  // and not at drawing.
  EXPECT_THROW(engine::FieldCodec<engine::SortingLayerName>::Read("Frnt", layer, ctx), engine::ContentError);
  engine::FieldCodec<engine::SortingLayerName>::Read("Front", layer, ctx);
  EXPECT_EQ(layer.index, 2);

  engine::SpriteRef sprite;
  engine::FieldCodec<engine::SpriteRef>::Read(
      engine::Json::parse(R"({"texture": "art/quads.png", "rect": [4, 0, 4, 4], "pivot": [0, 1], "name": "leaf"})"),
      sprite, ctx);
  // The checks below dereference the sprite, so a null one must stop the test.
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "leaf");
  // 4 texels / 100 = 0.04 units on each side.
  EXPECT_EQ(sprite->size(), (engine::Vec2{0.04f, 0.04f})) << "100 texels per unit unless the sprite says otherwise";
  // The short form, a bare path, is read into the same variable and must replace everything the
  // long form set. The name drops folder and extension, and the region grows from 4x4 to the full
  // 8x8.
  engine::FieldCodec<engine::SpriteRef>::Read("art/quads.png", sprite, ctx);
  EXPECT_EQ(sprite->name, "quads") << "a whole-texture sprite is named after its file";
  EXPECT_EQ(sprite->region(), (engine::RectI{0, 0, 8, 8}));
}

}  // namespace
}  // namespace render_test
