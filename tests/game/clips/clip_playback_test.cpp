// Clip playback on a small rig: cycles and their callbacks, frame-action timing, the return to "first", how a frame
// poses, keeps and hides parts, the blood tint, two plays stepping one counter, inactive rigs, chained plays, bad
// requests, binding orders, the clip objects' set-up, static clip stacking, the main-menu fire and saw, and a step
// that allocates nothing.
//
// The fixture clip "rig" (tests/fixtures/clips/playback/content/movieClips/rig.txt) has parts 0, 1 and 2 (2 is the
// blood part). In its six-frame "walk", part 0 stands at x = 10 + the frame's index, so a test reads the frame shown
// from it; "first" puts every part at x = 0, "wave" has two frames (x = 40, 41), "onlyOneAnimation" eight (50..57).
// Plays here step every 1/60 s, so one engine frame is one step.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tween.h"
#include "game/clips/animation_movie_clip_controller.h"
#include "game/clips/animations_storage.h"
#include "game/clips/clip_components.h"
#include "game/clips/clip_playback_components.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/movie_clip_prop.h"
#include "game/clips/sorting_layers_movie_clip.h"
#include "game/clips/static_movie_clip.h"
#include "game/menus/main_menu_fire_movie_clip.h"
#include "game/menus/main_menu_saw_movie_clip.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "tests/game/log_capture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine_harness.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::SpriteRenderer;
using engine::Vec3;
using game::AnimationMovieClipController;
using game::MovieClipBase;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr float kOneFrame = 1.0f / 60.0f;
constexpr int kWalkFrames = 6;
const Color kBloodDefault = game::Constants::BLOOD_COLOR.ToColor();

fs::path FixtureContent() {
  return fs::path(GRUMBLENOOK_FIXTURES_DIR) / "clips/playback/content";
}

std::string FixtureClipText() {
  std::ifstream in(FixtureContent() / "movieClips/rig.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The clip kinds for a test engine, unless the game's own registration has them already. The clip store's end with
// the engine comes with them, so no clip of one test is left over for the next.
void RegisterClipKinds(engine::ComponentRegistry& registry) {
  if (!registry.Find("ImageLoadFromPng")) game::RegisterClipComponents(registry);
  if (!registry.Find("AnimationMovieClipController")) game::RegisterClipPlaybackComponents(registry);
}

SpriteRenderer& Part(AnimationMovieClipController& player, size_t index) {
  return *player.object().child(index)->GetComponent<SpriteRenderer>();
}

// Which frame of "walk" part 0 shows (-10 for "first").
int ShownWalkFrame(AnimationMovieClipController& player) {
  return static_cast<int>(std::lround(Part(player, 0).transform().localPosition().x)) - 10;
}

// A rig made in code, as the content tools lay one out: the clip object (its name must contain "rig") with the main
// child "rig" and parts 0, 1 and 2, whose sprites are named by the naming rules (2 is a blood part).
template <class Kind>
Kind& BuildRig(engine::World& world, const std::string& objectName) {
  engine::SceneObject& clip = world.CreateObject(objectName);
  clip.SetActive(false);  // completed before it wakes, as a file builds it
  engine::SceneObject& rig = world.CreateObject("rig", &clip);
  for (const std::string part : {"0", "1", "2"}) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "rig_" + part + (part == "2" ? game::Constants::NAME_BLOOD_POSTFIX : "");
    world.CreateObject(part, &rig).AddComponent<SpriteRenderer>().SetSprite(sprite);
  }
  rig.AddComponent<AnimationMovieClipController>();
  Kind& kind = clip.AddComponent<Kind>();
  clip.SetActive(true);
  return kind;
}

class ClipPlaybackTest : public ::testing::Test {
 protected:
  ClipPlaybackTest() : harness_(Options()) { RegisterClipKinds(engine().registry()); }

  static testing_support::HarnessOptions Options() {
    testing_support::HarnessOptions options;
    options.content = FixtureContent();
    return options;
  }
  engine::Engine& engine() { return harness_.engine(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ++step_;
      harness_.Step();
    }
  }

  // The fixture template "rig (1)", bound by its first frame unless told otherwise.
  MovieClipBase& MakeRig(bool bind = true) {
    engine::SceneObject* clip = engine().Instantiate(engine::TemplateRef{"rig"});
    EXPECT_NE(clip, nullptr);
    auto* base = clip->GetComponent<MovieClipBase>();
    if (bind) Step();
    EXPECT_TRUE(!bind || base->GetAnimationOfMovieClip());
    return *base;
  }
  static AnimationMovieClipController& Player(MovieClipBase& clip) { return *clip.GetAnimationOfMovieClip(); }

  // A callback that records its name and the step it ran in.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { events_.push_back(what + "@" + std::to_string(step_)); };
  }
  void StartCounting() {
    step_ = 0;
    events_.clear();
  }

  testing_support::EngineHarness harness_;
  int step_ = 0;
  std::vector<std::string> events_;
};

TEST_F(ClipPlaybackTest, CyclesRunTheStartCallbackAtEachWrapAndEndAfterTheLastOne) {
  struct Case {
    const char* what;
    int times;
    bool infinite;
    std::vector<std::string> events;  // over 24 steps: four passes of the six frames
  };
  const Case cases[] = {
      {"once", 1, false, {"cycle@0", "end@6"}},
      {"three times", 3, false, {"cycle@0", "cycle@6", "cycle@12", "end@18"}},
      {"times 0 never ends", 0, false, {"cycle@0", "cycle@6", "cycle@12", "cycle@18", "cycle@24"}},
      {"negative times never end", -2, false, {"cycle@0", "cycle@6", "cycle@12", "cycle@18", "cycle@24"}},
      {"infinite outweighs times", 1, true, {"cycle@0", "cycle@6", "cycle@12", "cycle@18", "cycle@24"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimationMovieClipController& player = Player(MakeRig());
    StartCounting();
    player.PlayAnimation("walk", Note("end"), false, c.infinite, c.times, kOneFrame, 0, {}, 0, {}, Note("cycle"));
    std::vector<int> shown;
    for (int i = 0; i < 24; ++i) {
      Step();
      shown.push_back(ShownWalkFrame(player));
    }
    EXPECT_EQ(events_, c.events);
    const bool ends = c.events.back().starts_with("end");
    EXPECT_EQ(player.isPlaying, !ends);
    // Every frame once per cycle, in order; an ended play stays on its last frame.
    const int cycles = ends ? (c.times) : 4;
    for (int i = 0; i < 24; ++i) {
      const int expected = i < cycles * kWalkFrames ? i % kWalkFrames : kWalkFrames - 1;
      ASSERT_EQ(shown[static_cast<size_t>(i)], expected) << "after step " << i + 1;
    }
    engine().Destroy(&player.object().root());  // its schedule goes with it
  }
}

TEST_F(ClipPlaybackTest, AFrameActionFiresAfterTheFrameBeforeItsNumberOncePerPlay) {
  struct Case {
    const char* what;
    int times;
    int first, second;  // frame numbers of the two actions
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"numbered 5: right after frame 4", 1, 5, 2, {"second@2", "first@5", "end@6"}},
      {"numbered 0: in the first step", 1, 0, 1, {"first@1", "second@1", "end@6"}},
      {"once only over three cycles", 3, 2, 4, {"first@2", "second@4", "end@18"}},
      // The first action is dropped when the play ends; the second can still fire, after the end callback.
      {"numbered at the length", 1, 6, 6, {"end@6", "second@6"}},
      {"numbered beyond the length, looping", 3, 7, 9, {"end@18"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimationMovieClipController& player = Player(MakeRig());
    StartCounting();
    player.PlayAnimation("walk", Note("end"), false, false, c.times, kOneFrame, c.first, Note("first"), c.second,
                         Note("second"));
    Step(24);
    EXPECT_EQ(events_, c.events);
    engine().Destroy(&player.object().root());
  }
}

TEST_F(ClipPlaybackTest, AFramePosesTheNamedPartsHidesTheOthersAndLeavesKeepFormPartsWhereTheyAre) {
  MovieClipBase& clip = MakeRig(false);
  clip.InitMovieClipBase(100);  // the base order
  AnimationMovieClipController& player = Player(clip);
  SpriteRenderer &p0 = Part(player, 0), &p1 = Part(player, 1), &p2 = Part(player, 2);

  player.SetConcreteFrame("walk", 0);
  EXPECT_EQ(p0.transform().localPosition(), Vec3(10, 1, 0));
  EXPECT_EQ(p0.transform().localScale(), Vec3(2, 3, 0));
  EXPECT_FLOAT_EQ(p0.transform().localRotation(), -30) << "a positive value turns clockwise";
  EXPECT_EQ(p0.color(), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(p0.sortingOrder(), 100);
  EXPECT_EQ(p1.sortingOrder(), 101);
  EXPECT_EQ(p2.sortingOrder(), 102);
  EXPECT_TRUE(p0.enabled() && p1.enabled() && p2.enabled());

  // Frame 1: part 1 in keep form first, then part 0 turned -90 (counter-clockwise); part 2 not named.
  p1.transform().SetLocalPosition({7, 8, 9});
  p1.transform().SetLocalRotation(12);
  player.SetConcreteFrame("walk", 1);
  EXPECT_EQ(p1.transform().localPosition(), Vec3(7, 8, 9)) << "a keep-form part keeps its pose";
  EXPECT_FLOAT_EQ(p1.transform().localRotation(), 12);
  EXPECT_EQ(p1.color(), (Color{1, 1, 1, 1})) << "and its colour";
  EXPECT_EQ(p1.sortingOrder(), 100) << "its order is its index in this frame";
  EXPECT_TRUE(p1.enabled());
  EXPECT_FLOAT_EQ(p0.transform().localRotation(), 90);
  EXPECT_EQ(p0.sortingOrder(), 101);
  EXPECT_FALSE(p2.enabled()) << "a part the frame does not name is hidden";

  // Frame 2 names part 2 again, lowest of the three.
  player.SetConcreteFrame("walk", 2);
  EXPECT_TRUE(p2.enabled());
  EXPECT_EQ(p2.sortingOrder(), 100);
  EXPECT_EQ(p0.sortingOrder(), 101);
  EXPECT_EQ(p1.sortingOrder(), 102);
}

TEST_F(ClipPlaybackTest, BloodPartsAreTintedWithTheFramesAlphaAndAlphaOffLeavesEveryColourAlone) {
  AnimationMovieClipController& player = Player(MakeRig());
  SpriteRenderer &p0 = Part(player, 0), &p2 = Part(player, 2);
  player.SetConcreteFrame("walk", 0);
  EXPECT_EQ(p2.color(), (Color{kBloodDefault.r, kBloodDefault.g, kBloodDefault.b, 0.25f}));
  EXPECT_EQ(p0.color(), (Color{1, 1, 1, 0.5f}));
  player.SetConcreteFrame("walk", 2);
  EXPECT_EQ(p2.color(), kBloodDefault);

  const Color authored{0.1f, 0.2f, 0.3f, 0.4f};
  for (size_t i = 0; i < 3; ++i)
    Part(player, i).SetColor(authored);
  player.UseAlphaChangingInAnimation(false);
  for (int frame = 0; frame < kWalkFrames; ++frame)
    player.SetConcreteFrame("walk", frame);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Part(player, i).color(), authored) << "part " << i;
  EXPECT_EQ(ShownWalkFrame(player), 5) << "the parts still move";
}

TEST(ClipPlaybackBlood, BloodPartsTakeTheGameManagersColour) {
  testing_support::EngineHarness harness;  // the real content: the game manager brings in the boot scene
  RegisterClipKinds(harness.engine().registry());
  game::GameManager::Instance();
  harness.Step(3);
  const Color red{1, 0, 0, 1};
  game::GameManager::Instance().bloodColor = red;
  ASSERT_TRUE(game::AnimationsStorage::InitAnimationFromString(FixtureClipText(), "rig"));
  auto& clip = BuildRig<MovieClipBase>(harness.engine().world(), "rig");
  harness.Step();
  AnimationMovieClipController& player = *clip.GetAnimationOfMovieClip();
  player.SetConcreteFrame("walk", 0);
  EXPECT_EQ(Part(player, 2).color(), (Color{1, 0, 0, 0.25f}));
  EXPECT_EQ(Part(player, 1).color(), (Color{1, 1, 1, 1}));
}

TEST_F(ClipPlaybackTest, AReturnToFirstIsClearedByTheEndButAStopKeepsIt) {
  AnimationMovieClipController& player = Player(MakeRig());
  StartCounting();
  player.PlayAnimation("walk", Note("end"), true, false, 1, kOneFrame, 0, {});
  Step(kWalkFrames - 1);
  EXPECT_EQ(ShownWalkFrame(player), 4);
  Step();
  EXPECT_EQ(ShownWalkFrame(player), -10) << "the end shows frame 0 of \"first\"";
  EXPECT_FALSE(player.shouldBackToFirstFrame);
  EXPECT_THAT(events_, ElementsAre("end@6"));
  player.StopAnimation();
  player.SetConcreteFrame("walk", 3);
  player.StopAnimation();
  EXPECT_EQ(ShownWalkFrame(player), 3) << "a stop after the flag was cleared shows nothing new";

  player.PlayAnimation("walk", Note("end"), true, true, 0, kOneFrame, 0, {});
  Step(2);
  player.StopAnimation();
  EXPECT_EQ(ShownWalkFrame(player), -10);
  EXPECT_TRUE(player.shouldBackToFirstFrame) << "a stop leaves the flag set";
  EXPECT_FALSE(player.isPlaying);
  Step(10);
  EXPECT_EQ(ShownWalkFrame(player), -10) << "a stopped play steps no more";
  player.SetConcreteFrame("walk", 3);
  player.StopAnimation();
  EXPECT_EQ(ShownWalkFrame(player), -10) << "so a later stop shows \"first\" again";
  EXPECT_THAT(events_, ElementsAre("end@6")) << "a stop runs no callback";
}

TEST_F(ClipPlaybackTest, ASecondPlayWithoutAStopStepsTheSameCounterTwiceAsFast) {
  AnimationMovieClipController& player = Player(MakeRig());
  // Steps made over some engine frames, read from the counter as it goes round the six frames.
  const auto stepsOver = [&](int frames) {
    int steps = 0;
    for (int i = 0; i < frames; ++i) {
      const int before = player.frameCounter;
      Step();
      steps += (player.frameCounter - before + kWalkFrames) % kWalkFrames;
    }
    return steps;
  };
  player.PlayAnimation("walk", {}, false, true, 0, kOneFrame, 0, {});
  EXPECT_EQ(stepsOver(4), 4);
  player.PlayAnimation("walk", {}, false, true, 0, kOneFrame, 0, {});
  EXPECT_EQ(player.frameCounter, 0) << "the second play starts over";
  EXPECT_EQ(stepsOver(4), 8) << "two schedules step one counter";

  // A new delay replaces both schedules: the first step at the next frame, then one every other frame.
  player.ChangeDelayBetweenFrames(2 * kOneFrame);
  EXPECT_EQ(stepsOver(12), 7);
  // It restarts stepping after a stop too, leaving isPlaying as it was.
  player.StopAnimation();
  EXPECT_EQ(stepsOver(4), 0);
  player.ChangeDelayBetweenFrames(kOneFrame);
  EXPECT_EQ(stepsOver(4), 4);
  EXPECT_FALSE(player.isPlaying);
}

TEST_F(ClipPlaybackTest, StepsWaitWhileTheClipObjectIsInactive) {
  MovieClipBase& clip = MakeRig();
  AnimationMovieClipController& player = Player(clip);
  player.PlayAnimation("walk", {}, false, true, 0, kOneFrame, 0, {});
  Step(2);
  clip.object().SetActive(false);
  Step(5);
  EXPECT_EQ(player.frameCounter, 2);
  clip.object().SetActive(true);
  Step();
  EXPECT_EQ(player.frameCounter, 3);
  EXPECT_EQ(ShownWalkFrame(player), 2);
}

TEST_F(ClipPlaybackTest, AnEndCallbackMayStartTheNextPlay) {
  AnimationMovieClipController& player = Player(MakeRig());
  StartCounting();
  // What a monster does when its death clip ends: play the next one from inside the end callback, which replaces
  // the very callback that is running. The captured string outlives the call only if the player keeps it alive.
  const std::string next = "wave";
  player.PlayAnimation("walk",
                       [this, &player, next] {
                         events_.push_back("walk end@" + std::to_string(step_));
                         player.PlayAnimation(next, Note(next + " end"), false, false, 1, kOneFrame, 0,
                                              Note(next + " action"));
                         events_.push_back("after the new play, " + next);
                       },
                       false, false, 1, kOneFrame, 0, {});
  Step(kWalkFrames + 3);
  EXPECT_THAT(events_, ElementsAre("walk end@6", "after the new play, wave", "wave action@7", "wave end@8"));
  EXPECT_EQ(ShownWalkFrame(player), 31) << "wave's last frame";
}

TEST_F(ClipPlaybackTest, RequestsTheClipCannotMeetAreLoggedAndChangeNothing) {
  AnimationMovieClipController& player = Player(MakeRig());
  player.PlayAnimation("walk", {}, false, true, 0, kOneFrame, 0, {});
  Step(2);
  test::LogCapture log;
  bool ran = false;
  player.PlayAnimation(
      "nowhere", [&] { ran = true; }, false, false, 1, kOneFrame, 0, {}, 0, {}, [&] { ran = true; });
  player.SetConcreteFrame("walk", kWalkFrames);
  player.SetConcreteFrame("walk", -1);
  EXPECT_EQ(player.GetFrameCountOfAnimation("nowhere"), 0);
  EXPECT_EQ(player.GetFrameCountOfAnimation("wave"), 2);
  ASSERT_EQ(log.errors().size(), 4u);
  EXPECT_THAT(log.errors()[0], HasSubstr("\"nowhere\""));
  EXPECT_THAT(log.errors()[1], HasSubstr("no frame 6"));
  EXPECT_FALSE(ran);
  Step();
  EXPECT_EQ(player.frameCounter, 3) << "the running play goes on untouched";

  // Switched to the two frames of "wave" while the six-frame play runs: the play goes through wave's frames, then
  // waits at the end of them instead of reading past them.
  player.SetConcreteFrame("wave", 0);
  Step(6);
  EXPECT_EQ(player.frameCounter, 2);
  EXPECT_EQ(ShownWalkFrame(player), 31);
  EXPECT_TRUE(player.isPlaying);

  // Stepping restarted after a play ended by itself has no frame left to show, and waits the same way.
  player.PlayAnimation("walk", {}, false, false, 1, kOneFrame, 0, {});
  Step(kWalkFrames);
  ASSERT_FALSE(player.isPlaying);
  player.ChangeDelayBetweenFrames(kOneFrame);
  Step(3);
  EXPECT_EQ(player.frameCounter, kWalkFrames);
  EXPECT_EQ(ShownWalkFrame(player), 5);
}

TEST_F(ClipPlaybackTest, BindingTakesTheBaseOrderOnlyWhenTheRigHasNone) {
  struct Case {
    const char* what;
    int authored;
    std::vector<std::pair<int, bool>> inits;  // (order, force), in turn
    int expected;
  };
  const Case cases[] = {
      {"0 takes the given order", 0, {{100, false}}, 100},
      {"an authored order wins", 40, {{100, false}}, 40},
      {"a second init does nothing", 0, {{100, false}, {300, false}}, 100},
      {"a forced one keeps a non-zero order too", 0, {{100, false}, {300, true}}, 100},
      {"a forced one after order 0 takes the new order", 0, {{0, false}, {300, true}}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MovieClipBase& clip = MakeRig(false);
    auto* player = clip.object().FindChild("rig")->GetComponent<AnimationMovieClipController>();
    player->spriteOrderForAnimation = c.authored;
    for (const auto& [order, force] : c.inits)
      player->Init(order, force);
    EXPECT_EQ(player->spriteOrderForAnimation, c.expected);
    player->SetConcreteFrame("walk", 0);
    EXPECT_EQ(Part(*player, 2).sortingOrder(), c.expected + 2);
  }

  // Part objects are bound by number in child order; one whose name is no part number is left out, with an error.
  MovieClipBase& clip = MakeRig(false);
  engine::SceneObject& rig = *clip.object().FindChild("rig");
  engine().world().CreateObject("label", &rig).AddComponent<SpriteRenderer>();
  test::LogCapture log;
  Step();
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], HasSubstr("\"label\""));
  std::vector<int16_t> bound;
  for (const game::ChildData& child : Player(clip).animationChildDataArray)
    bound.push_back(child.name);
  EXPECT_THAT(bound, ElementsAre(0, 1, 2));
}

TEST_F(ClipPlaybackTest, AClipObjectBindsItsMainChildLoadsItsClipAndReadiesItsBody) {
  MovieClipBase& clip = MakeRig();  // initialised by its own first frame
  EXPECT_TRUE(clip._isBaseInited);
  EXPECT_FLOAT_EQ(clip.delayBetweenFrames, 0.05f);
  AnimationMovieClipController& player = Player(clip);
  EXPECT_EQ(player.object().name(), "rig") << "the first child whose name occurs in \"rig (1)\"";
  EXPECT_TRUE(player.inited);
  ASSERT_NE(player.sequenceArray, nullptr) << "read from movieClips/rig";
  EXPECT_EQ(player.sequenceArray->size(), 4u);
  EXPECT_EQ(player.animationChildDataArray.size(), 3u);
  EXPECT_EQ(player.animationChildDataArray[2].partColor, kBloodDefault);
  EXPECT_EQ(player.animationChildDataArray[0].partColor, (Color{1, 1, 1, 1}));

  ASSERT_NE(clip._rigidBody.get(), nullptr);
  EXPECT_EQ(clip._rigidBody->bodyType(), engine::RigidbodyType2D::Kinematic) << "the stored option";
  ASSERT_NE(clip._collider.get(), nullptr);
  EXPECT_EQ(clip._collider->sharedMaterial(), (engine::PhysicsMaterial2D{0.3f, 0.6f}));

  auto* prop = clip.object().GetComponent<game::MovieClipProp>();
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->sortingLayerName(), "Monsters");
  EXPECT_EQ(prop->animationsName(), "rig");
  EXPECT_EQ(prop->spritesAtlas, "atlasSD");

  // Without the physics data the collider keeps the material it was authored with.
  MovieClipBase& plain = MakeRig(false);
  plain.usePhysicsData = false;
  plain.storedIsKinematicOption = false;
  plain.InitMovieClipBase();
  EXPECT_FALSE(plain._collider->sharedMaterial().has_value());
  EXPECT_EQ(plain._rigidBody->bodyType(), engine::RigidbodyType2D::Dynamic);
}

TEST_F(ClipPlaybackTest, StaticClipsStackAboveTheOnesInitialisedBeforeThem) {
  game::StaticMovieClip::orderStatic = -30000;  // as a level's start sets it
  std::vector<game::StaticMovieClip*> stones;
  for (int i = 0; i < 3; ++i)
    stones.push_back(engine().Instantiate(engine::TemplateRef{"stone"})->GetComponent<game::StaticMovieClip>());
  Step();
  std::vector<int> orders;
  for (auto* stone : stones) {
    ASSERT_NE(stone->spriteRenderer(), nullptr);
    orders.push_back(stone->spriteRenderer()->sortingOrder());
    EXPECT_EQ(stone->spriteRenderer()->sortingLayerName(), "Static");
    EXPECT_TRUE(stone->spriteRenderer()->enabled());
  }
  EXPECT_THAT(orders, ElementsAre(5 - 30000, 5 - 29999, 5 - 29998)) << "each adds the counter to its own order";
  EXPECT_EQ(game::StaticMovieClip::orderStatic, -29997);

  // An invisible one is hidden; one without automatic order keeps its layer and order and does not count.
  auto* hidden = engine().Instantiate(engine::TemplateRef{"stone"})->GetComponent<game::StaticMovieClip>();
  hidden->isInvisible = true;
  auto* manual = engine().Instantiate(engine::TemplateRef{"stone"})->GetComponent<game::StaticMovieClip>();
  manual->useAutomaticOrder = false;
  Step();
  EXPECT_FALSE(hidden->spriteRenderer()->enabled());
  EXPECT_EQ(hidden->spriteRenderer()->sortingOrder(), 5 - 29997);
  EXPECT_EQ(manual->spriteRenderer()->sortingOrder(), 5);
  EXPECT_EQ(manual->spriteRenderer()->sortingLayerName(), "Default");
  EXPECT_EQ(game::StaticMovieClip::orderStatic, -29996);
}

TEST(ClipPlaybackLayers, EveryClipLayerIsASortingLayerOfTheGame) {
  std::ifstream in(fs::path(GRUMBLENOOK_CONTENT_DIR) / "project.json");
  const auto layers = nlohmann::json::parse(in).at("sortingLayers").get<std::vector<std::string>>();
  for (const auto& [name, value] : engine::EnumNames<game::SortingLayersMovieClip>::values) {
    EXPECT_EQ(game::SortingLayerName(value), name);
    EXPECT_NE(std::find(layers.begin(), layers.end(), std::string(name)), layers.end())
        << name << " is not in content/project.json \"sortingLayers\"";
  }
  EXPECT_EQ(game::SortingLayerName(game::SortingLayersMovieClip::Cannon), "Cannon");
  EXPECT_EQ(static_cast<int>(game::SortingLayersMovieClip::Cannon), 14);
}

TEST_F(ClipPlaybackTest, MainMenuFiresLoopForeverEachFromItsOwnRandomFrame) {
  std::vector<game::MainMenuFireMovieClip*> fires;
  for (int i = 0; i < 8; ++i)
    fires.push_back(&BuildRig<game::MainMenuFireMovieClip>(engine().world(), "rig fire " + std::to_string(i)));
  Step();  // Start plays, and the first step shows the drawn frame
  std::vector<int> firstFrames;
  for (auto* fire : fires) {
    AnimationMovieClipController& player = *fire->GetAnimationOfMovieClip();
    EXPECT_TRUE(player.isPlaying && player.animationIsInfinite);
    EXPECT_FALSE(player.shouldBackToFirstFrame);
    firstFrames.push_back(ShownWalkFrame(player) - 40);
  }
  for (int frame : firstFrames)
    EXPECT_TRUE(frame >= 0 && frame <= 6) << frame;
  EXPECT_NE(std::count(firstFrames.begin(), firstFrames.end(), firstFrames.front()), 8)
      << "eight fires all on one frame";
  Step(600);
  for (auto* fire : fires)
    EXPECT_TRUE(fire->GetAnimationOfMovieClip()->isPlaying);
}

TEST_F(ClipPlaybackTest, TheMenuSawSpinsEveryTimeButNeverWithAWindowOverTheMenu) {
  engine::SceneObject& saw = engine().world().CreateObject("saw");
  engine().world().CreateObject("saw", &saw).AddComponent<SpriteRenderer>();
  auto& clip = saw.AddComponent<game::MainMenuSawMovieClip>();
  Step();
  EXPECT_TRUE(clip.IsCallPending("_StartCycleSaw"));
  Step(121);
  EXPECT_TRUE(clip.IsCallPending("_CycleRotateSaw")) << "the cycle starts two seconds in";

  const auto spinning = [&] { return engine::Tween::IsTweening(&saw, game::MainMenuSawMovieClip::kRotateTweenName); };
  game::MainMenuSawMovieClip::uiOverManuPresent = true;
  for (int look = 0; look < 6; ++look)
    clip.StartRotateSaw();
  Step(60);
  EXPECT_FALSE(spinning());
  EXPECT_FLOAT_EQ(saw.transform().localRotation(), 0);

  game::MainMenuSawMovieClip::uiOverManuPresent = false;
  clip.StartRotateSaw();
  Step();
  EXPECT_TRUE(spinning());
  Step(360);
  EXPECT_FALSE(spinning());
  EXPECT_FLOAT_EQ(saw.transform().localRotation(), 2360);

  // The next spin starts within one turn of where the saw stands, or it would go from 2360 to 2360.
  clip.StartRotateSaw();
  EXPECT_FLOAT_EQ(saw.transform().localRotation(), 200);
  float farthest = 0;
  for (int i = 0; i < 342; ++i) {
    Step();
    farthest = std::max(farthest, std::abs(saw.transform().localRotation() - 2360));
  }
  EXPECT_GT(farthest, 1000) << "the second spin turned";
  EXPECT_FLOAT_EQ(saw.transform().localRotation(), 2360);
}

TEST_F(ClipPlaybackTest, AStepAllocatesNothing) {
  AnimationMovieClipController& player = Player(MakeRig());
  int calls = 0;
  const auto count = [&calls] { ++calls; };
  // Every path of a step: poses, keep form, hidden parts, alpha, wraps with their callback, both frame actions.
  player.PlayAnimation("walk", count, false, true, 0, kOneFrame, 3, count, 5, count, count);
  for (int i = 0; i < 2 * kWalkFrames; ++i)
    player.PlayCurrentFrame();
  Step();  // any part shown for the first time joins the engine's lists here

  size_t allocations = 0;
  {
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 10 * kWalkFrames; ++i)
      player.PlayCurrentFrame();
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);

  // The end of a play: the schedule cancelled, the return to "first", the end callback.
  player.PlayAnimation("walk", count, true, false, 2, kOneFrame, 1, count);
  player.PlayCurrentFrame();
  {
    testing_support::AllocationCounter counter;
    for (int i = 1; i < 2 * kWalkFrames; ++i)
      player.PlayCurrentFrame();
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_FALSE(player.isPlaying);
  EXPECT_EQ(calls, 17) << "the callbacks ran in the counted steps: 10 wraps, the action, the end";

  // The counter itself sees an allocation made while it lives, and none made after.
  static void* volatile sink = nullptr;
  size_t seen = 0;
  {
    testing_support::AllocationCounter counter;
    sink = ::operator new(32);
    seen = counter.count();
  }
  ::operator delete(sink);
  EXPECT_EQ(seen, 1u);
}

}  // namespace
