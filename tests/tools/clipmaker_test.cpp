// The clip maker of the content build, run as the build runs it, on a two-part fixture clip "duo": the clip text it
// writes reads back through the game's parser as the poses the keys describe (eases, groups, loops, repeats, keep
// form, hidden parts, drawing order), the rig template builds the rig the player binds (names, components, sprites
// from the atlas index, rest poses), reruns give the same bytes, and every kind of mistake names its file and place
// and writes nothing.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_loader.h"
#include "game/clips/animation_movie_clip_controller.h"
#include "game/clips/clip_playback_components.h"
#include "game/clips/clip_text.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/movie_clip_prop.h"
#include "tests/game/clips/clip_test_content.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

#ifdef GRUMBLENOOK_CLIPMAKER

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

const fs::path kFixture = fs::path(GRUMBLENOOK_FIXTURES_DIR) / "clipmaker";

struct MakeRun {
  int status;
  std::string errors;
};

// The tool on one clip folder; the description and the atlas folder as given (empty: none, the fixture's).
MakeRun Make(const fs::path& art, const fs::path& generated, const fs::path& description,
             const fs::path& atlas = kFixture / "atlas") {
  fs::create_directories(generated);
  const fs::path errors = generated / "errors.txt";
  std::string command = std::string(GRUMBLENOOK_CLIPMAKER) + " --project '" + (kFixture / "project.json").string() +
                        "' --atlas '" + atlas.string() + "'";
  if (!description.empty()) command += " --description '" + description.string() + "'";
  command += " '" + art.string() + "' '" + generated.string() + "' 2> '" + errors.string() + "'";
  const int status = std::system(command.c_str());
  return {status, ReadBytes(errors)};
}

game::MovieClipData ParsedText(const fs::path& generated, const char* clip) {
  std::string error;
  const auto parsed =
      game::ParseClipText(ReadBytes(generated / "movieClips" / (std::string(clip) + ".txt")), clip, &error);
  EXPECT_TRUE(parsed) << error;
  return parsed ? *parsed : game::MovieClipData{};
}

// A part as a frame of the text should hold it; rotation whole degrees.
struct Expect {
  int part;
  bool keep = false;
  double x = 0, y = 0;
  int rotation = 0;
  double alpha = 1, scaleX = 1, scaleY = 1;
};

void ExpectFrame(const game::MovieClipData& clip, const std::string& sequence, size_t frame,
                 const std::vector<Expect>& expected) {
  SCOPED_TRACE(sequence + " frame " + std::to_string(frame));
  const auto it = clip._sequences.find(sequence);
  ASSERT_NE(it, clip._sequences.end());
  ASSERT_LT(frame, it->second._frames.size());
  const auto& parts = it->second._frames[frame]._parts;
  ASSERT_EQ(parts.size(), expected.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    const game::PartData& p = parts[i];
    const Expect& e = expected[i];
    SCOPED_TRACE("part " + std::to_string(e.part));
    EXPECT_EQ(p._name, e.part);
    EXPECT_EQ(p._order, static_cast<int16_t>(i));
    EXPECT_EQ(p._s, e.keep);
    if (e.keep) continue;
    EXPECT_NEAR(p._x, e.x, 1e-4);
    EXPECT_NEAR(p._y, e.y, 1e-4);
    EXPECT_EQ(p._rotation, e.rotation);
    EXPECT_NEAR(p._alpha, e.alpha, 1e-3);
    EXPECT_NEAR(p._scaleX, e.scaleX, 1e-4);
    EXPECT_NEAR(p._scaleY, e.scaleY, 1e-4);
  }
}

TEST(ClipmakerTest, TheTextHoldsThePosesTheKeysDescribe) {
  TempDir out;
  const MakeRun run = Make(kFixture / "art" / "duo", out.path(), kFixture / "clips" / "duo.json");
  ASSERT_EQ(run.status, 0) << run.errors;
  const game::MovieClipData clip = ParsedText(out.path(), "duo");
  ASSERT_EQ(clip._sequences.size(), 5u);  // swing, turn, blink, and the made first and parts

  // Rest: the art's data-rest; part 1 is hidden at rest, except in "parts", which places every part.
  ExpectFrame(clip, "first", 0, {{.part = 0, .x = 0.5, .y = -0.25}});
  ExpectFrame(clip, "parts", 0, {{.part = 0, .x = 0.5, .y = -0.25}, {.part = 1, .x = -0.2, .y = 0.1}});

  // swing: x and rotation ease in-out-sine from rest over frames 0..4, (1 - cos(pi t)) / 2 of the way at t = f / 4.
  // Part 1's only alpha key holds before it too; from frame 3 it is kept. From frame 2 part 1 is drawn below 0.
  const auto eased = [](double t) { return (1 - std::cos(std::acos(-1.0) * t)) / 2; };
  ExpectFrame(clip, "swing", 0, {{.part = 0, .x = 0.5, .y = -0.25}, {.part = 1, .x = -0.2, .y = 0.1, .alpha = 0.5}});
  ExpectFrame(clip, "swing", 1,
              {{.part = 0, .x = 0.5 + 0.4 * eased(0.25), .y = -0.25, .rotation = 4},
               {.part = 1, .x = -0.2, .y = 0.1, .alpha = 0.5}});
  ExpectFrame(clip, "swing", 2,
              {{.part = 1, .x = -0.2, .y = 0.1, .alpha = 0.5}, {.part = 0, .x = 0.7, .y = -0.25, .rotation = 15}});
  ExpectFrame(clip, "swing", 3,
              {{.part = 1, .keep = true}, {.part = 0, .x = 0.5 + 0.4 * eased(0.75), .y = -0.25, .rotation = 26}});
  ExpectFrame(clip, "swing", 4, {{.part = 1, .keep = true}, {.part = 0, .x = 0.9, .y = -0.25, .rotation = 30}});

  // turn: the group turns its parts clockwise about its pivot and scales them; scale has one key, so it holds all
  // through; the loop brings the turn back towards its first key. (0.5, -0.25) scaled by 2 and turned a quarter
  // clockwise is (-0.5, -1). Part 1 is hidden at rest and nothing shows it.
  const double h = std::sqrt(0.5);
  ExpectFrame(clip, "turn", 0, {{.part = 0, .x = 1, .y = -0.5, .scaleX = 2, .scaleY = 2}});
  ExpectFrame(clip, "turn", 1,
              {{.part = 0, .x = (1 - 0.5) * h, .y = (-1 - 0.5) * h, .rotation = 45, .scaleX = 2, .scaleY = 2}});
  ExpectFrame(clip, "turn", 2, {{.part = 0, .x = -0.5, .y = -1, .rotation = 90, .scaleX = 2, .scaleY = 2}});
  ExpectFrame(clip, "turn", 3,
              {{.part = 0, .x = (1 - 0.5) * h, .y = (-1 - 0.5) * h, .rotation = 45, .scaleX = 2, .scaleY = 2}});

  // blink: part 0 hidden for the sequence; part 1 repeats every 2 frames, and at opacity 0 it is left out.
  ExpectFrame(clip, "blink", 0, {{.part = 1, .x = -0.2, .y = 0.1}});
  ExpectFrame(clip, "blink", 1, {});
  ExpectFrame(clip, "blink", 2, {{.part = 1, .x = -0.2, .y = 0.1}});
  ExpectFrame(clip, "blink", 3, {});
}

TEST(ClipmakerTest, TheTemplateBuildsTheRigThePlayerBinds) {
  TempDir dir;
  const fs::path generated = dir.path() / "generated";
  const MakeRun run = Make(kFixture / "art" / "duo", generated, kFixture / "clips" / "duo.json");
  ASSERT_EQ(run.status, 0) << run.errors;
  clip_test::WritePng(generated / "atlas" / "atlasSD-0.png", 32, 16);
  const fs::path content = dir.path() / "content";
  WriteBytes(content / "project.json", ReadBytes(kFixture / "project.json"));
  WriteBytes(content / "scenes" / "empty.json", R"({"objects": []})");

  testing_support::HarnessOptions options;
  options.content = content;
  options.generated = generated;
  testing_support::EngineHarness harness(options);
  auto& registry = harness.engine().registry();
  if (!registry.Find("MovieClipBase")) game::RegisterClipPlaybackComponents(registry);
  engine::SceneObject& root = harness.engine().loader().BuildTemplate("clips/duo");

  EXPECT_EQ(root.name(), "duo");
  ASSERT_NE(root.GetComponent<game::MovieClipBase>(), nullptr);
  const auto* prop = root.GetComponent<game::MovieClipProp>();
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->sortingLayerMovieClip, game::SortingLayersMovieClip::Monsters);
  EXPECT_EQ(prop->spritesAtlas, "atlasSD");
  EXPECT_EQ(prop->animationsFil, "movieClips/duo");

  ASSERT_EQ(root.childCount(), 1u);
  const engine::SceneObject& main = *root.child(0);
  EXPECT_EQ(main.name(), "duo");  // the clip's name: the player reads movieClips/<main child's name>
  EXPECT_NE(main.GetComponent<game::AnimationMovieClipController>(), nullptr);
  EXPECT_EQ(main.transform().localPosition(), (engine::Vec3{0, 0, 0}));

  struct Part {
    const char* name;
    const char* sprite;
    engine::RectI rect;
    engine::Vec2 pivot;
    engine::Vec3 rest;
    int order;
    bool shown;
  };
  const std::vector<Part> parts = {
      {"0", "duo_0", {2, 2, 10, 6}, {0.5f, 0.5f}, {0.5f, -0.25f, 0}, 0, true},
      {"1", "duo_1_bloodPart", {14, 2, 8, 12}, {0.25f, 0.75f}, {-0.2f, 0.1f, 0}, 1, false},
  };
  ASSERT_EQ(main.childCount(), parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& e = parts[i];
    SCOPED_TRACE(e.name);
    const engine::SceneObject& part = *main.child(i);
    EXPECT_EQ(part.name(), e.name);
    EXPECT_EQ(part.transform().localPosition(), e.rest);
    const auto* renderer = part.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->sprite());
    EXPECT_EQ(renderer->sprite()->name, e.sprite);  // the player tints by the "_bloodPart" ending
    EXPECT_EQ(renderer->sprite()->rect, e.rect);
    EXPECT_EQ(renderer->sprite()->pivot, e.pivot);
    EXPECT_EQ(renderer->sortingLayerName(), "Monsters");
    EXPECT_EQ(renderer->sortingOrder(), e.order);
    EXPECT_EQ(renderer->enabled(), e.shown);
  }
}

TEST(ClipmakerTest, EveryKindOfClipGetsItsTemplate) {
  struct Case {
    std::string what;
    std::string svg;          // the one file of clip folder "dot", or of "duo" when it names a duo part
    std::string description;  // empty: none
    std::string base;         // MovieClipBase, StaticMovieClip or the kind the description names
    nlohmann::json baseFields, prop;
    std::string rendererLayer;
  };
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" data-rest="0 0"/>)";
  const std::vector<Case> cases = {
      {"static on a clip layer",
       "dot_staticMovieClip.svg",
       R"({"clip": "dot", "sortingLayer": "Pieces"})",
       "StaticMovieClip",
       nlohmann::json::object(),
       {{"type", "MovieClipProp"}, {"sortingLayerMovieClip", "Pieces"}, {"spritesAtlas", "atlasSD"}},
       "Pieces"},
      // A layer MovieClipProp cannot name: the renderer carries it, and the clip must not move itself to Default.
      {"static on a project layer",
       "dot_staticMovieClip.svg",
       R"({"clip": "dot", "sortingLayer": "Moon"})",
       "StaticMovieClip",
       {{"useAutomaticOrder", false}},
       {{"type", "MovieClipProp"}, {"spritesAtlas", "atlasSD"}},
       "Moon"},
      {"static without a description",
       "dot_staticMovieClip.svg",
       "",
       "StaticMovieClip",
       nlohmann::json::object(),
       {{"type", "MovieClipProp"}, {"sortingLayerMovieClip", "Default"}, {"spritesAtlas", "atlasSD"}},
       "Default"},
      {"a kind's own clip base",
       "dot_staticMovieClip.svg",
       R"({"clip": "dot", "component": "PieceController", "sortingLayer": "Pieces"})",
       "PieceController",
       nlohmann::json::object(),
       {{"type", "MovieClipProp"}, {"sortingLayerMovieClip", "Pieces"}, {"spritesAtlas", "atlasSD"}},
       "Pieces"},
      {"animated without a description",
       "duo_0.svg",
       "",
       "MovieClipBase",
       nlohmann::json::object(),
       {{"type", "MovieClipProp"}, {"sortingLayerMovieClip", "Default"}, {"spritesAtlas", "atlasSD"}},
       "Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string clip = c.svg.substr(0, 3);
    WriteBytes(dir.path() / "art" / clip / c.svg, svg);
    fs::path description;
    if (!c.description.empty()) {
      description = dir.path() / (clip + ".json");
      WriteBytes(description, c.description);
    }
    // None of these has a text, and one left by an earlier run, when the clip had a description, must go: the
    // clip store would still find it.
    WriteBytes(dir.path() / "generated" / "movieClips" / (clip + ".txt"), "first*0");
    const MakeRun run = Make(dir.path() / "art" / clip, dir.path() / "generated", description);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(dir.path() / "generated" / "movieClips" / (clip + ".txt")));

    const auto t =
        nlohmann::json::parse(ReadBytes(dir.path() / "generated" / "templates" / "clips" / (clip + ".json")));
    EXPECT_EQ(t["name"], clip);
    nlohmann::json base = {{"type", c.base}};
    base.update(c.baseFields);
    EXPECT_EQ(t["components"], nlohmann::json::array({base, c.prop}));
    ASSERT_EQ(t["children"].size(), 1u);
    const auto& main = t["children"][0];
    EXPECT_EQ(main["name"], clip);
    const bool isStatic = c.svg.find("_staticMovieClip") != std::string::npos;
    // A static clip's one renderer sits on the main child; an animated clip's on its part objects.
    const auto& renderer = isStatic ? main["components"][0] : main["children"][0]["components"][0];
    EXPECT_EQ(main.contains("children"), !isStatic);
    EXPECT_EQ(renderer["type"], "SpriteRenderer");
    EXPECT_EQ(renderer["sortingLayerName"], c.rendererLayer);
    EXPECT_EQ(renderer["sprite"]["name"], c.svg.substr(0, c.svg.size() - 4));
  }
}

TEST(ClipmakerTest, TheSameDescriptionGivesTheSameBytes) {
  TempDir first, second;
  ASSERT_EQ(Make(kFixture / "art" / "duo", first.path(), kFixture / "clips" / "duo.json").status, 0);
  ASSERT_EQ(Make(kFixture / "art" / "duo", second.path(), kFixture / "clips" / "duo.json").status, 0);
  for (const char* file : {"movieClips/duo.txt", "templates/clips/duo.json"})
    EXPECT_TRUE(testing_support::HoldsBytes(second.path() / file, ReadBytes(first.path() / file))) << file;
}

TEST(ClipmakerTest, EveryMistakeNamesItsFileAndPlaceAndWritesNothing) {
  // Each case starts from copies of the fixture's art, atlas and description and changes one thing.
  struct Case {
    std::string what;
    std::function<void(const fs::path& dir)> change;
    std::vector<std::string> expected;  // in the message: the file, the place, the reason
  };
  const auto describe = [](const std::string& sequences) {
    return [sequences](const fs::path& dir) {
      WriteBytes(dir / "duo.json", R"({"clip": "duo", "hiddenAtRest": [1], "groups": {"pair": {"parts": [0, 1]}},
                                      "sequences": {"s": )" +
                                       sequences + "}}");
    };
  };
  const auto replace = [](const std::string& file, const std::string& text) {
    return [file, text](const fs::path& dir) { WriteBytes(dir / file, text); };
  };
  const std::vector<Case> cases = {
      {"malformed JSON",
       replace("duo.json", "{\"clip\": \"duo\",\n  \"sequences\": {\n}}x"),
       {"duo.json: line 3, column 3: not valid JSON"}},
      {"a key written twice",
       describe(R"({"frames": 2, "tracks": {"0": [{"frame": 0, "x": 1}], "0": [{"frame": 1, "x": 2}]}})"),
       {"duo.json: sequences.s.tracks: \"0\" is written twice"}},
      {"a typo",
       describe(R"({"frames": 2, "tracks": {"0": [{"frame": 0, "scal": 2}]}})"),
       {"duo.json: sequences.s.tracks.0[0]: unknown key \"scal\""}},
      {"an unknown part",
       describe(R"({"frames": 2, "tracks": {"7": [{"frame": 0, "x": 1}]}})"),
       {"duo.json: sequences.s.tracks: unknown part or group \"7\"", "pair"}},
      {"an unknown hidden part",
       describe(R"({"frames": 2, "hidden": [0, 5]})"),
       {"duo.json: sequences.s.hidden[1]: unknown part 5"}},
      {"a key beyond the frames",
       describe(R"({"frames": 4, "tracks": {"0": [{"frame": 0, "x": 0}, {"frame": 5, "x": 1}]}})"),
       {"duo.json: sequences.s.tracks.0[1]: \"frame\" is 5, beyond the sequence's 4 frames"}},
      {"a key beyond its repeat",
       describe(R"({"frames": 8, "tracks": {"0": {"repeat": 2, "keys": [{"frame": 3, "x": 1}]}}})"),
       {"duo.json: sequences.s.tracks.0.keys[0]: \"frame\" is 3, beyond the repeat's 2 frames"}},
      {"keys out of order",
       describe(R"({"frames": 4, "tracks": {"0": [{"frame": 2, "x": 0}, {"frame": 1, "x": 1}]}})"),
       {"duo.json: sequences.s.tracks.0[1]: \"frame\" is 1, which does not come after"}},
      {"an unknown ease",
       describe(R"({"frames": 4, "tracks": {"0": [{"frame": 2, "x": 1, "ease": "inOutSin"}]}})"),
       {"duo.json: sequences.s.tracks.0[0]: unknown ease \"inOutSin\"", "inOutSine"}},
      {"a keep key that moves",
       describe(R"({"frames": 4, "tracks": {"1": [{"frame": 1, "keep": true, "x": 1}]}})"),
       {"duo.json: sequences.s.tracks.1[0]: a keep key"}},
      {"an order missing a part",
       describe(R"({"frames": 2, "order": [1]})"),
       {"duo.json: sequences.s.order: part 0 is missing"}},
      {"an opacity past 1",
       describe(R"({"frames": 2, "tracks": {"0": [{"frame": 0, "alpha": 1.5}]}})"),
       {"duo.json: sequences.s.tracks.0[0]: \"alpha\" is an opacity from 0 to 1"}},
      {"the wrong clip", replace("duo.json", R"({"clip": "dou"})"), {"duo.json: \"clip\" is \"dou\""}},
      {"an unknown sorting layer",
       replace("duo.json", R"({"clip": "duo", "sortingLayer": "Monster"})"),
       {"duo.json: \"sortingLayer\" names an unknown sorting layer \"Monster\""}},
      {"a sprite missing from the atlas",
       replace(
           "atlas/atlasSD-0.json",
           R"({"texture": "atlas/atlasSD-0.png", "sprites": [{"name": "duo_0", "rect": [0, 0, 1, 1], "pivot": [0, 0]}]})"),
       {"duo_1_bloodPart.svg", "sprite \"duo_1_bloodPart\" is not in the atlas", "atlasSD-0.json"}},
      {"a part without its rest",
       replace("art/duo/duo_0.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="6"/>)"),
       {"duo_0.svg", "data-rest"}},
      {"a stray file", replace("art/duo/duo-2.svg", "<svg/>"), {"duo-2.svg", "not a sprite of clip \"duo\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::copy(kFixture / "art", dir.path() / "art", fs::copy_options::recursive);
    fs::copy(kFixture / "atlas", dir.path() / "atlas", fs::copy_options::recursive);
    fs::copy_file(kFixture / "clips" / "duo.json", dir.path() / "duo.json");
    c.change(dir.path());
    const MakeRun run =
        Make(dir.path() / "art" / "duo", dir.path() / "generated", dir.path() / "duo.json", dir.path() / "atlas");
    EXPECT_NE(run.status, 0);
    for (const std::string& part : c.expected)
      EXPECT_NE(run.errors.find(part), std::string::npos) << "\"" << part << "\" not in: " << run.errors;
    EXPECT_FALSE(fs::exists(dir.path() / "generated" / "templates"));
    EXPECT_FALSE(fs::exists(dir.path() / "generated" / "movieClips"));
  }
}

}  // namespace

#endif
