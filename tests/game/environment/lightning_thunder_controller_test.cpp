// The storm on a real level: a bolt strikes, with one of its thunders, every whole number of seconds from
// frequencyMin to frequencyMax - 1, and the storm ends for good once the level is won.
#include "game/environment/lightning_thunder_controller.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/environment/lightning_controller.h"
#include "tests/game/level/level_scene_fixture.h"

using game::LightningController;
using game::LightningThunderController;
using level_test::LevelRun;
using testing_support::kSecond;

namespace {

struct Strike {
  int frame;
  int bolts;            // bolts playing in that frame
  bool skyLit;          // the striking bolt's glow shows at its first step
  std::string thunder;  // the clip on the thunder source
};

TEST(LightningThunderControllerTest, BoltsStrikeWithThunderAtWholeSecondsUntilTheLevelIsWon) {
  LevelRun run({{"2-1", {.monsters = 1, .objects = R"({"template": "lightning"})"}}}, "2-1");
  ASSERT_TRUE(run.started());
  auto* storm = run.Find("lightning")->GetComponent<LightningThunderController>();
  ASSERT_NE(storm, nullptr);
  ASSERT_EQ(storm->_lightningsArray.size(), 3u);
  engine::AudioSource* thunder = storm->lightningAS.get();
  ASSERT_NE(thunder, nullptr);
  for (const auto& bolt : storm->_lightningsArray) {
    EXPECT_FALSE(bolt->GetAnimationOfMovieClip()->isPlaying);
    for (const auto& part : bolt->GetAnimationOfMovieClip()->animationChildDataArray)
      EXPECT_FALSE(part.spriteRenderer->enabled()) << "nothing shows between strikes";
  }

  std::vector<Strike> strikes;
  uint64_t serial = thunder->playSerial();
  game::AnimationMovieClipController* striking = nullptr;
  auto watch = [&](int frames, int from) {
    for (int frame = from; frame < from + frames; ++frame) {
      run.Step();
      // The clip shows its first frame at its first step, a frame delay after the strike.
      if (striking && !strikes.empty() && frame - strikes.back().frame <= 3 &&
          striking->animationChildDataArray.front().spriteRenderer->enabled())
        strikes.back().skyLit = true;
      if (thunder->playSerial() == serial) continue;
      serial = thunder->playSerial();
      Strike s{frame, 0, false, thunder->clip() ? thunder->clip()->name() : ""};
      for (const auto& bolt : storm->_lightningsArray) {
        game::AnimationMovieClipController* player = bolt->GetAnimationOfMovieClip();
        if (!player->isPlaying) continue;
        ++s.bolts;
        striking = player;
      }
      strikes.push_back(s);
    }
  };
  watch(80 * kSecond, 1);
  ASSERT_GE(strikes.size(), 6u);
  std::set<std::string> thunders;
  int previous = 0;  // the storm started in the frame the level did
  for (const Strike& s : strikes) {
    EXPECT_EQ(s.bolts, 1) << "one bolt strikes with each thunder, frame " << s.frame;
    EXPECT_TRUE(s.skyLit);
    thunders.insert(s.thunder);
    const int gap = s.frame - previous;
    const int seconds = (gap + kSecond / 2) / kSecond;
    EXPECT_GE(seconds, storm->frequencyMin);
    EXPECT_LE(seconds, storm->frequencyMax - 1);
    EXPECT_NEAR(gap, seconds * kSecond, 1) << "a whole number of seconds";
    previous = s.frame;
  }
  EXPECT_GE(thunders.size(), 2u) << "the thunder is picked at random";

  run.Kill("Monster0");
  const size_t before = strikes.size();
  watch(30 * kSecond, previous + 1);
  EXPECT_EQ(strikes.size(), before) << "no more lightning once the level is won";
  EXPECT_FALSE(storm->IsCallPending(LightningThunderController::kShowCall));
}

}  // namespace
