// The clip store beyond the text format: the atlas index over pages in the generated folder, look-ups through the
// one-entry group cache, the naming helpers, stored clips never being replaced, and the store starting empty with
// each engine.
#include "game/clips/animations_storage.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/draw_list.h"
#include "tests/game/clips/clip_test_content.h"
#include "tests/game/log_capture.h"

namespace {

using game::AnimationsStorage;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Json = nlohmann::json;

struct SpriteEntry {
  std::string name;
  std::vector<int> rect;  // x, y, w, h
  std::vector<float> pivot = {0.5f, 0.5f};
};

// Page <atlas>-<page>: its index and a picture of the given size in the generated folder, as the content build
// writes them.
void WritePage(const clip_test::ClipContent& content, const std::string& atlas, int page,
               const std::vector<SpriteEntry>& sprites, int width = 16, int height = 8) {
  const std::string pageName = atlas + "-" + std::to_string(page);
  Json index = {{"page", pageName}, {"texture", "atlas/" + pageName + ".png"}, {"sprites", Json::array()}};
  for (const auto& s : sprites)
    index["sprites"].push_back({{"name", s.name}, {"rect", s.rect}, {"pivot", s.pivot}});
  content.WriteGenerated("atlas/" + pageName + ".json", index.dump());
  clip_test::WritePng(content.generated() / "atlas" / (pageName + ".png"), width, height);
}

std::vector<std::string> IndexedNames() {
  std::vector<std::string> names;
  for (const auto& [group, sprites] : AnimationsStorage::groupedSprites())
    for (const auto& [name, sprite] : sprites)
      names.push_back(name);
  return names;
}

TEST(AnimationsStorage, AtlasPagesAreIndexedUpToTheFirstMissingOrEmptyOneALaterSpriteReplacingAnEarlier) {
  clip_test::ClipContent content;
  content.Start();
  WritePage(content, "gaps", 0, {{"cannonBaza_0", {0, 0, 4, 4}, {0.5f, 0.0f}}, {"cannonBaza_1", {4, 0, 4, 4}}});
  WritePage(content, "gaps", 1, {{"cannonBaza_1", {8, 4, 8, 4}}, {"monster1_0_bloodPart", {0, 4, 2, 2}}});
  WritePage(content, "gaps", 3, {{"late_0", {0, 0, 1, 1}}});  // after the hole at page 2

  test::LogCapture log;
  EXPECT_TRUE(AnimationsStorage::InitSpritesArray("gaps"));
  EXPECT_THAT(log.errors(), IsEmpty());
  EXPECT_THAT(IndexedNames(), ::testing::ElementsAre("cannonBaza_0", "cannonBaza_1", "monster1_0_bloodPart"));

  engine::SpriteRef base = AnimationsStorage::FindInSprites("cannonBaza_0", "cannonBaza");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->name, "cannonBaza_0");
  EXPECT_EQ(base->rect, (engine::RectI{0, 0, 4, 4}));
  EXPECT_EQ(base->pivot, (engine::Vec2{0.5f, 0.0f}));
  EXPECT_EQ(base->pixelsPerUnit, 100.0f);
  ASSERT_NE(base->texture, nullptr);
  EXPECT_EQ(base->texture->name(), "atlas/gaps-0.png");
  EXPECT_EQ(base->texture->Texel(3, 2), clip_test::PictureTexel(3, 2)) << "the page's own pixels";

  engine::SpriteRef replaced = AnimationsStorage::FindInSprites("cannonBaza_1", "cannonBaza");
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(replaced->texture->name(), "atlas/gaps-1.png");
  EXPECT_EQ(replaced->rect, (engine::RectI{8, 4, 8, 4}));
  EXPECT_NE(AnimationsStorage::FindInSprites("monster1_0_bloodPart", "monster1"), nullptr);
  EXPECT_EQ(AnimationsStorage::FindInSprites("late_0", "late"), nullptr);

  // A page that holds no sprites ends the atlas as a missing one does.
  WritePage(content, "short", 0, {{"a_0", {0, 0, 1, 1}}});
  WritePage(content, "short", 1, {});
  WritePage(content, "short", 2, {{"b_0", {0, 0, 1, 1}}});
  EXPECT_TRUE(AnimationsStorage::InitSpritesArray("short"));
  EXPECT_NE(AnimationsStorage::FindInSprites("a_0", "a"), nullptr);
  EXPECT_EQ(AnimationsStorage::FindInSprites("b_0", "b"), nullptr);

  EXPECT_TRUE(AnimationsStorage::InitSpritesArray("noSuchAtlas")) << "an atlas with no pages is no error";
  EXPECT_THAT(log.errors(), IsEmpty());
}

TEST(AnimationsStorage, ABrokenAtlasIndexIsReportedNamingItsFileAndEndsTheAtlasThere) {
  struct Case {
    const char* what;
    std::string index;  // page 1's index; page 0 and page 2 are good
    std::vector<std::string> error;
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"sprites\": [", {": line 1, column ", "not valid JSON"}},
      {"no sprite list", R"({"texture": "atlas/T.png"})", {"\"sprites\" is missing"}},
      {"another page's index", R"({"page": "other-1", "texture": "atlas/T.png", "sprites": []})", {"\"page\""}},
      {"rect outside the picture",
       R"({"texture": "atlas/T.png", "sprites": [{"name": "x_1", "rect": [12, 0, 8, 8]}]})",
       {"sprites[0] (sprite 'x_1')", "goes beyond the 16x8 texels"}},
      {"rect in fractions",
       R"({"texture": "atlas/T.png", "sprites": [{"name": "x_1", "rect": [0, 0, 1.5, 2]}]})",
       {"sprites[0] (sprite 'x_1')", "whole texels"}},
      {"unknown sprite key",
       R"({"texture": "atlas/T.png", "sprites": [{"name": "x_1", "rect": [0, 0, 1, 1], "rotated": true}]})",
       {"sprites[0] (sprite 'x_1')", "unknown key \"rotated\""}},
      {"no such texture",
       R"({"texture": "atlas/none.png", "sprites": [{"name": "x_1", "rect": [0, 0, 1, 1]}]})",
       {"\"atlas/none.png\"", "not in the content folder"}},
  };
  clip_test::ClipContent content;
  content.Start();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string atlas = "broken" + std::to_string(n++);
    WritePage(content, atlas, 0, {{"good_0", {0, 0, 1, 1}}});
    WritePage(content, atlas, 2, {{"after_0", {0, 0, 1, 1}}});
    std::string index = c.index;
    if (auto at = index.find("atlas/T.png"); at != std::string::npos)
      index.replace(at, 11, "atlas/" + atlas + "-0.png");
    content.WriteGenerated("atlas/" + atlas + "-1.json", index);

    AnimationsStorage::Reset();
    test::LogCapture log;
    EXPECT_FALSE(AnimationsStorage::InitSpritesArray(atlas));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_THAT(log.errors()[0], HasSubstr((content.generated() / "atlas" / (atlas + "-1.json")).string()));
    for (const std::string& part : c.error)
      EXPECT_THAT(log.errors()[0], HasSubstr(part));
    EXPECT_THAT(IndexedNames(), ::testing::ElementsAre("good_0")) << "pages before it stay, none after";
  }
}

TEST(AnimationsStorage, GroupLookUpsGoThroughTheLastGroupWithoutEverServingAStaleOne) {
  clip_test::ClipContent content;
  content.Start();
  WritePage(content, "first", 0, {{"a_1", {0, 0, 1, 1}}, {"a_2", {1, 0, 1, 1}}, {"b_1", {2, 0, 1, 1}}});
  ASSERT_TRUE(AnimationsStorage::InitSpritesArray("first"));

  struct LookUp {
    const char* name;
    const char* group;
    bool found;
  };
  // Runs in one group, switches, and names asked in a group they are not in (the cached one included).
  const LookUp lookUps[] = {{"a_1", "a", true},  {"a_2", "a", true}, {"b_1", "a", false}, {"b_1", "b", true},
                            {"a_1", "b", false}, {"a_2", "a", true}, {"a_2", "", false},  {"a_2", "a", true},
                            {"c_1", "c", false}, {"b_1", "b", true}};
  for (const LookUp& l : lookUps) {
    SCOPED_TRACE(std::string(l.name) + " in " + l.group);
    engine::SpriteRef s = AnimationsStorage::FindInSprites(l.name, l.group);
    if (l.found) {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->name, l.name);
    } else {
      EXPECT_EQ(s, nullptr);
    }
  }

  // A group missed once, and a group cached while more of it is indexed, are both seen after indexing.
  ASSERT_NE(AnimationsStorage::FindInSprites("a_1", "a"), nullptr);
  WritePage(content, "second", 0, {{"c_1", {0, 0, 1, 1}}, {"a_3", {3, 0, 1, 1}}});
  ASSERT_TRUE(AnimationsStorage::InitSpritesArray("second"));
  EXPECT_NE(AnimationsStorage::FindInSprites("a_3", "a"), nullptr);
  EXPECT_NE(AnimationsStorage::FindInSprites("c_1", "c"), nullptr);
  AnimationsStorage::ClearSprites();
  EXPECT_NE(AnimationsStorage::FindInSprites("c_1", "c"), nullptr) << "ClearSprites leaves the index";

  // The engine's end empties the index while "c" is cached; the next engine's index of the same names is the one
  // served (a cache left pointing into the old index would read freed memory).
  ASSERT_TRUE(AnimationsStorage::InitAnimationFromString("a*0", "someClip"));
  content.Stop();
  EXPECT_THAT(AnimationsStorage::groupedSprites(), IsEmpty());
  EXPECT_THAT(AnimationsStorage::getMovieClips(), IsEmpty());
  EXPECT_THAT(AnimationsStorage::loadedAnimations(), IsEmpty());
  content.Start();
  WritePage(content, "third", 0, {{"c_1", {5, 5, 2, 2}}});
  ASSERT_TRUE(AnimationsStorage::InitSpritesArray("third"));
  engine::SpriteRef fresh = AnimationsStorage::FindInSprites("c_1", "c");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->rect, (engine::RectI{5, 5, 2, 2}));
  EXPECT_EQ(AnimationsStorage::FindInSprites("a_1", "a"), nullptr);
}

TEST(AnimationsStorage, NamingHelpersGroupsAndFastPrefixes) {
  const std::pair<const char*, const char*> groups[] = {
      {"bossVamp_3", "bossVamp"},         {"monster1_0_bloodPart", "monster1"},
      {"crate_staticMovieClip", "crate"}, {"_odd", ""},
      {"noUnderscore", "noUnderscore"},   {"", ""}};
  for (const auto& [name, group] : groups)
    EXPECT_EQ(AnimationsStorage::GetNameGroupSprite(name), group) << name;

  // Prefixes compare whole, underscore included, case-sensitive; a prefix without one admits longer names.
  const std::pair<const char*, bool> fast[] = {{"monster13_2", true},
                                               {"monster1_2", false},
                                               {"monster13", false},
                                               {"monster4_0", true},
                                               {"monster44_0", false},
                                               {"bossVampire_1", true},
                                               {"BossLevelMeteorit_big", true},
                                               {"brick1piece_3", true},
                                               {"Blood_1", true},
                                               {"blood_1", false},
                                               {"Blood4_1", false},
                                               {"explodeBig_0", true},
                                               {"", false},
                                               {"xmonster13_", false}};
  for (const auto& [name, expected] : fast)
    EXPECT_EQ(AnimationsStorage::CheckIfFastSprite(name), expected) << name;
  EXPECT_EQ(AnimationsStorage::listOfFastSprites.size(), 32u);
}

TEST(AnimationsStorage, AStoredClipIsNeverReplacedAndAResourceIsKeyedByItsName) {
  clip_test::ClipContent content;
  content.Start();
  test::LogCapture log;
  ASSERT_TRUE(AnimationsStorage::InitAnimationFromString("first*1*1#0$1$2$3$1$1$1", "piece"));
  const game::MovieClipData* stored = AnimationsStorage::FindMovieClip("piece");
  ASSERT_NE(stored, nullptr);
  // A player holds pointers into the frames; a second text for the name must not move or change them.
  const game::PartData* part = &stored->_sequences.at("first")._frames[0]._parts[0];
  EXPECT_FALSE(AnimationsStorage::InitAnimationFromString("first*1*1#0$9$9$9$1$1$1", "piece"));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], AllOf(HasSubstr("\"piece\""), HasSubstr("never replaced")));
  EXPECT_EQ(AnimationsStorage::FindMovieClip("piece"), stored);
  EXPECT_EQ(&stored->_sequences.at("first")._frames[0]._parts[0], part);
  EXPECT_EQ(part->_x, 1.0f);

  // A text resource by its path is stored under its name, from the generated folder when the content has none,
  // and the name then counts as read for InitAnimations.
  content.WriteGenerated("movieClips/bossVamp.txt", "first*0");
  log.clear();
  EXPECT_TRUE(AnimationsStorage::InitAnimation("movieClips/bossVamp"));
  EXPECT_THAT(log.errors(), IsEmpty());
  ASSERT_NE(AnimationsStorage::FindMovieClip("bossVamp"), nullptr);
  std::filesystem::remove(content.generated() / "movieClips/bossVamp.txt");
  EXPECT_TRUE(AnimationsStorage::InitAnimations("bossVamp"));
  EXPECT_TRUE(AnimationsStorage::InitAnimation("movieClips/bossVamp"));
  // Any folder; and a bare name is a clip under movieClips/.
  content.WriteContent("decor/torch.txt", "onlyOneAnimation*0");
  content.WriteContent("movieClips/crate.txt", "first*0");
  EXPECT_TRUE(AnimationsStorage::InitAnimation("decor/torch"));
  EXPECT_TRUE(AnimationsStorage::InitAnimation("crate"));
  EXPECT_THAT(AnimationsStorage::loadedAnimations(), ::testing::ElementsAre("piece", "bossVamp", "torch", "crate"));
  ASSERT_NE(AnimationsStorage::FindMovieClip("torch"), nullptr);
  EXPECT_TRUE(AnimationsStorage::FindMovieClip("torch")->_sequences.contains("onlyOneAnimation"));
  EXPECT_THAT(log.errors(), IsEmpty());
}

}  // namespace
