// The meteor shower on a real level: meteors come after frequencyMin and then every frequencyMax seconds, start on
// their line, fly down the slant at one of the four speeds and are gone at the bottom; a cleared canCreate skips
// them without stopping the clock; the win pauses the shower's sound. And a meteor shows only while on screen.
#include "game/environment/meteors_creator_controller.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/environment/meteor_controller.h"
#include "game/shell/init_game.h"
#include "tests/game/level/level_scene_fixture.h"

using game::MeteorController;
using game::MeteorsCreatorController;
using level_test::LevelRun;
using testing_support::kSecond;

namespace {

// With a single monster, one Kill is enough to win the level, and until then the shower runs
// undisturbed.
const level_test::LevelSpec kShower{.monsters = 1, .objects = R"({"template": "meteors"})"};

// The pointers are raw and good only until the next step, which may destroy a meteor that has
// landed. Whoever keeps one longer holds a Ref, as Launch does.
std::vector<MeteorController*> Meteors(LevelRun& run) {
  return run.engine().world().FindObjectsOfType<MeteorController>(true);
}

TEST(MeteorsCreatorControllerTest, MeteorsComeOnTimeFromTheirLineDownTheSlant) {
  LevelRun run({{"4-1", kShower}}, "4-1");
  ASSERT_TRUE(run.started());
  MeteorsCreatorController* shower = MeteorsCreatorController::Instance.get();
  ASSERT_NE(shower, nullptr);
  EXPECT_EQ(shower, run.Find("meteors")->GetComponent<MeteorsCreatorController>());
  engine::AudioSource* sound = shower->meteoritControllerAS.get();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());
  const engine::Vec3 topLeft = shower->posTopLeft->transform().position();
  const engine::Vec3 topRight = shower->posTopRight->transform().position();
  const float bottom = shower->posBottomY->transform().position().y;
  // The horizontal distance covered for each unit of fall. The degree field goes straight into
  // std::tan, so it is in radians.
  const float slant = std::tan(shower->degree);

  struct Launch {
    int frame;
    engine::Ref<MeteorController> meteor;
    engine::Vec3 start;
  };
  std::vector<Launch> launches;
  // Eleven seconds take in the launches at 2, 6 and 10 s, leave the third one time to be measured
  // in flight, and stop before a fourth at 14 s.
  for (int frame = 1; frame <= 11 * kSecond; ++frame) {
    run.Step();
    for (MeteorController* m : Meteors(run)) {
      bool known = false;
      // A destroyed meteor's Ref gives null, so an old launch cannot match a live meteor.
      for (const Launch& l : launches)
        known = known || l.meteor.get() == m;
      if (!known) launches.push_back({frame, m, m->transform().position()});
    }
    // Goes on only in the frame right after a launch was recorded. The start is noted in the
    // launch frame, say 120, and frame 121 is the first with a whole frame of flight to measure
    // from it.
    if (launches.empty() || launches.back().frame != frame - 1) continue;
    // One frame into its flight: the speed and the slant.
    Launch& l = launches.back();
    SCOPED_TRACE("meteor launched at frame " + std::to_string(l.frame));
    MeteorController* m = l.meteor.get();
    ASSERT_NE(m, nullptr);
    const std::string& kind = m->object().name();
    EXPECT_TRUE(kind.starts_with("meteorSmall") || kind.starts_with("meteorBig")) << kind;
    EXPECT_NEAR(m->transform().localScale().x, 1, MeteorsCreatorController::kScaleShake + 1e-6);
    EXPECT_GE(l.start.x, topLeft.x);
    EXPECT_LE(l.start.x, topRight.x);
    EXPECT_NEAR(l.start.y, topLeft.y, 1e-5);
    const engine::Vec3 step = m->transform().position() - l.start;
    // The distance flown in one frame, times 60 frames a second, gives units per second: 0.1 a
    // frame would be a speed of 6.
    const float speed = std::hypot(step.x, step.y) * kSecond;
    bool knownSpeed = false;
    for (const auto& type : MeteorsCreatorController::_meteoritTypes)
      knownSpeed = knownSpeed || std::abs(speed - type.speed) < 0.01f;
    EXPECT_TRUE(knownSpeed) << speed;
    EXPECT_LT(step.y, 0);
    // Both parts of the step are negative, so their quotient is positive and can be compared with
    // the tangent directly.
    EXPECT_NEAR(step.x / step.y, slant, 1e-3) << "down the slant, to the left";
  }
  ASSERT_EQ(launches.size(), 3u);
  for (size_t i = 0; i < launches.size(); ++i) {
    // For i of 0, 1 and 2 this gives 2, 6 and 10 s, that is frames 120, 360 and 600, each allowed
    // one frame of rounding.
    EXPECT_NEAR(launches[i].frame, (2 + 4 * static_cast<int>(i)) * kSecond, 1) << "after 2 s, then every 4 s";
  }
  EXPECT_FALSE(launches[0].meteor) << "the first one has landed and is gone";

  // The last one lands at the bottom, where the slant from its start ends.
  engine::Ref<MeteorController> last = launches.back().meteor;
  // The meteor cannot be asked once it is gone, so its place is saved before each step. The last
  // one saved may fall short of the end by about a frame's flight, hence the wide tolerances
  // below.
  engine::Vec3 seen = last->transform().position();
  while (last) {
    seen = last->transform().position();
    run.Step();
  }
  EXPECT_NEAR(seen.y, bottom, 0.15f);
  EXPECT_NEAR(seen.x, launches.back().start.x - (topLeft.y - bottom) * slant, 0.25f);

  // With the default slant, a fall of 10 units carries a meteor about 16.2 units to the left.
  shower->posTopLeft->transform().SetPosition({0, 10, 0});
  shower->posBottomY->transform().SetPosition({0, 0, 0});
  // EndOfFlight reads the markers when called, so moving them is enough to change its answer: from
  // x = 3 the end lies at 3 - 16.2 = -13.2, at the height of the bottom marker.
  EXPECT_NEAR(shower->EndOfFlight(3).x, 3 - 16.2f, 0.01f);
  EXPECT_EQ(shower->EndOfFlight(3).y, 0);

  run.Kill("Monster0");
  EXPECT_TRUE(sound->isPaused()) << "the win pauses the shower's sound";
}

TEST(MeteorsCreatorControllerTest, AClearedCanCreateSkipsMeteorsButKeepsTheClock) {
  LevelRun run({{"4-1", kShower}}, "4-1");
  ASSERT_TRUE(run.started());
  MeteorsCreatorController* shower = MeteorsCreatorController::Instance.get();
  ASSERT_NE(shower, nullptr);
  shower->canCreate = false;
  // Seven seconds pass the beats at 2 s and 6 s, both of which must go by without a meteor.
  run.Step(7 * kSecond);
  EXPECT_TRUE(Meteors(run).empty());
  // A call still waiting shows that a skipped beat arms the next one all the same.
  EXPECT_TRUE(shower->IsCallPending(MeteorsCreatorController::kCreateCall));
  shower->canCreate = true;
  // 7 s and 3 s make 10 s, the third beat, with one frame more for rounding. Setting canCreate
  // neither launches a meteor at once nor makes up for the two skipped.
  run.Step(3 * kSecond + 1);
  EXPECT_EQ(Meteors(run).size(), 1u) << "the meteor of 10 s comes on the old beat";
}

TEST(MeteorControllerTest, AMeteorShowsAndPlaysOnlyWhileOneOfItsEndsIsOnScreen) {
  LevelRun run({{"4-1", {.monsters = 1}}}, "4-1");
  ASSERT_TRUE(run.started());
  engine::Camera* camera = game::InitGame::cameraGame.get();
  ASSERT_NE(camera, nullptr);
  // Viewport x of 0 is the left edge of the screen, turned here into a world x that the core and
  // the tail are compared with.
  const float left = camera->ViewportToWorld({0, 0.5f}).x;
  engine::SceneObject* object = run.engine().Instantiate(engine::TemplateRef{"meteorSmall"});
  ASSERT_NE(object, nullptr);
  engine::Ref<MeteorController> meteor = object->GetComponent<MeteorController>();
  ASSERT_TRUE(meteor);
  // The flight is level, from the origin to 6 units beyond the left edge, so x alone decides what
  // is on screen and there is room for the whole meteor to leave before its end.
  meteor->InitMeteorit(6, 0.03f, {0, 0, 0}, {left - 6, 0, 0});
  engine::SceneObject& rig = meteor->GetMainChild()->object();
  game::AnimationMovieClipController* clip = meteor->GetAnimationOfMovieClip();
  ASSERT_NE(clip, nullptr);

  auto coreX = [&] { return meteor->corePosition->transform().position().x; };
  auto tailX = [&] { return meteor->tailPosition->transform().position().x; };
  ASSERT_LT(coreX(), tailX()) << "turned to its flight: the tail trails";
  run.Step();
  EXPECT_TRUE(rig.activeSelf());

  // Stops in the short stretch where the core is out and the tail still in. The margins of 0.05
  // keep both clear of the edge itself, where rounding could decide either way.
  ASSERT_TRUE(run.StepUntil([&] { return coreX() < left - 0.05f; }, 2 * kSecond));
  ASSERT_GT(tailX(), left + 0.05f);
  // One more frame lets the meteor act on the positions the wait has just found.
  run.Step();
  EXPECT_TRUE(rig.activeSelf()) << "the tail alone keeps it shown";
  const int before = clip->frameCounter;
  run.Step(3);
  EXPECT_NE(clip->frameCounter, before) << "and playing";

  ASSERT_TRUE(run.StepUntil([&] { return tailX() < left - 0.05f; }, kSecond));
  run.Step();
  EXPECT_FALSE(rig.activeSelf());
  const int frozen = clip->frameCounter;
  run.Step(10);
  EXPECT_EQ(clip->frameCounter, frozen) << "off screen its clip waits";

  // Hiding switches off the rig and not the meteor itself, which flies on unseen and is still
  // removed at its end.
  EXPECT_TRUE(run.StepUntil([&] { return !meteor; }, 2 * kSecond)) << "gone at its end";
}

}  // namespace
