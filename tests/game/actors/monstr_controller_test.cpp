// Monsters of the game's own templates in a headless level: what preparing makes and where it parks it, the clip
// orders, each way of dying with its timing and its one post, the danger check, idles and their sounds, turning
// the picture upright, and bad templates.
#include "game/actors/monstr_controller.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/actors/blood_controller.h"
#include "game/actors/piece_controller.h"
#include "game/clips/animation_movie_clip_controller.h"
#include "game/level/cannon_ball_controller.h"
#include "tests/game/actors/level_actors_fixture.h"
#include "tests/game/log_capture.h"

namespace {

using engine::Vec3;
using game::MonstrController;
using ::testing::HasSubstr;
using testing_support::kFrame;

// A blade that records what hit it.
class Blade : public game::BaseActor {
 public:
  // Holds one entry per Explode call, so comparing the list with a single expected cause checks
  // both who hit the blade and that it was hit just once.
  std::vector<engine::SceneObject*> causes;
  void Explode(engine::SceneObject* cause) override { causes.push_back(cause); }
};

// A bomb whose fuse burns, without a fuse to show.
class LitBomb : public game::CannonBallController {
 public:
  // Setting the flag directly makes the bomb count as lit from the moment it is added, with no
  // fuse to light or wait for.
  LitBomb() { _isIgnited = true; }
};

// The base fixture is built without a level here, so no level controller is there to react to the
// deaths these tests cause; DeathLog is what they count with.
class MonstrControllerTest : public test::LevelActorsTest {
 protected:
  // Pieces are made inactive and switched on when thrown, so the active ones are those already
  // thrown. An empty reference counts as none.
  static int ActivePieces(const MonstrController& m) {
    int n = 0;
    for (const auto& p : m.piecesControllers)
      n += p && p->object().activeSelf();
    return n;
  }
  // Posts with that monster's object (compared as an address: the monster may be gone), or all of them.
  int Posts(const engine::SceneObject* monster = nullptr) const {
    // The log keeps growing through a test, so tests with several monsters either pass an address
    // or compare with a count taken earlier.
    int n = 0;
    for (const auto& e : deaths_.entries)
      n += !monster || e.monster == monster;
    return n;
  }
};

TEST_F(MonstrControllerTest, PreparingThrowsTheFirstPieceTemplatesThreeUpToOneFewerThanThereAre) {
  const std::vector<std::string> eight = {"pieceMonster1_0", "pieceMonster1_1", "pieceMonster1_2", "pieceMonster2_0",
                                          "pieceMonster2_1", "pieceMonster2_2", "pieceMonster3_0", "pieceMonster3_1"};
  struct Case {
    size_t templates;
    int least, most;
  };
  // Three templates leave only one possible count, 3. Eight allow 3 to 7, since the most is one
  // fewer than there are.
  for (const Case c : {Case{3, 3, 3}, Case{8, 3, 7}}) {
    std::set<size_t> counts;
    // The count is random, so one monster would prove little. Twelve draws per case try the bounds
    // repeatedly and make it very unlikely that a varying count looks constant.
    for (int i = 0; i < 12; ++i) {
      MonstrController& m = Monster({static_cast<float>(i) * 2, 0, 0});
      // The lists must be replaced before Step, because the first step prepares the monster and
      // makes its pieces from whatever is listed then.
      m.pieces.clear();
      for (size_t k = 0; k < c.templates; ++k)
        m.pieces.push_back({eight[k]});
      Step();
      const size_t n = m.piecesControllers.size();
      counts.insert(n);
      ASSERT_GE(n, static_cast<size_t>(c.least)) << c.templates << " templates";
      ASSERT_LE(n, static_cast<size_t>(c.most)) << c.templates << " templates";
      for (size_t k = 0; k < n; ++k) {
        const game::PieceController& piece = *m.piecesControllers[k].get();
        EXPECT_EQ(piece.object().name(), eight[k]) << "always the first ones, in order";
        EXPECT_FALSE(piece.object().activeSelf());
        EXPECT_EQ(piece.transform().position(), MonstrController::kPiecesParking);
      }
    }
    if (c.least != c.most) {
      EXPECT_GT(counts.size(), 1u) << "the count is drawn per monster";
    }
  }
}

TEST_F(MonstrControllerTest, EachMonsterTakesTheNextClipOrderAndParksItsBlood) {
  // The order is static and shared by all monsters, so it is set to a known value first; otherwise
  // monsters made by earlier tests would shift the numbers. Each monster takes the current value
  // and moves it on by 100: -30000, then -29900, leaving -29800 for the next.
  MonstrController::order = -30000;
  MonstrController& first = Monster({0, 0, 0});
  MonstrController& second = Monster({3, 0, 0}, "monster2");
  Step();
  EXPECT_EQ(first.GetAnimationOfMovieClip()->spriteOrderForAnimation, -30000);
  EXPECT_EQ(second.GetAnimationOfMovieClip()->spriteOrderForAnimation, -29900);
  EXPECT_EQ(MonstrController::order, -29800);
  for (MonstrController* m : {&first, &second}) {
    game::BloodController* blood = m->bloodController.get();
    ASSERT_NE(blood, nullptr);
    EXPECT_FALSE(blood->object().activeSelf());
    EXPECT_EQ(blood->transform().position(), MonstrController::kBloodParking);
  }
}

TEST_F(MonstrControllerTest, ASharpKillSinksIntoTheBladeThenBurstsOnItAfterItsTwoDelays) {
  // Both times count from the call to KillWithSharp. The post comes 0.05 s after the collider
  // turns into a trigger: 0.07 + 0.05 = 0.12 in the first case, 0 + 0.05 in the second.
  struct Case {
    float sharpDelay;
    double triggerAfter, postAfter;
    float scaleX;  // a mirrored monster reaches its blade all the same
  };
  const Case cases[] = {{0.07f, 0.07, 0.12, 1}, {0, 0, 0.05, -1}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sharpDelay);
    // Each case gets its own place, so a monster cannot reach the spike left over from the case
    // before.
    x += 5;
    MonstrController& m = Monster({x, 0, 0});
    m.transform().SetLocalScale({c.scaleX, 1, 1});
    engine::SceneObject& spike = engine().world().CreateObject("spike");
    spike.SetTag("Sharp");
    spike.transform().SetPosition({x, -0.4f, 0});
    auto& spikeCollider = spike.AddComponent<engine::BoxCollider2D>();
    spikeCollider.SetSize({0.2f, 0.2f});
    // As a trigger the spike can overlap the monster without pushing it away.
    spikeCollider.SetIsTrigger(true);
    Blade& blade = spike.AddComponent<Blade>();
    Step();
    const engine::Ref<engine::Rigidbody2D> body(m._rigidBody);
    const size_t postsBefore = deaths_.entries.size();

    const double hit = Now();
    m.delayBeforeSharpKill = c.sharpDelay;
    m.KillWithSharp();
    // With no delay the collider is a trigger as soon as the call returns, before any step.
    // Otherwise -1 means "not seen yet", and if it stays so the timing check below fails.
    double triggerAt = m._collider->isTrigger() ? hit : -1;
    // Half a second at most, so a monster that never dies ends the loop and fails the assertion
    // after it. The blade is checked before each step, which leaves out the step that posts: the
    // blade is hit in that same step.
    for (int i = 0; i < 30 && deaths_.entries.size() == postsBefore; ++i) {
      EXPECT_TRUE(blade.causes.empty()) << "the blade bleeds when the monster bursts";
      Step();
      if (triggerAt < 0 && m._collider->isTrigger()) triggerAt = Now();
    }
    ASSERT_EQ(deaths_.entries.size(), postsBefore + 1);
    EXPECT_NEAR(triggerAt - hit, c.triggerAfter, kFrame + 1e-6);
    const double postAfter = deaths_.entries.back().time - hit;
    EXPECT_GE(postAfter, c.postAfter - 1e-6);
    // Delays are only noticed on whole frames, so each of the two waits may run over by up to one
    // frame.
    EXPECT_LE(postAfter, c.postAfter + 2 * kFrame);
    EXPECT_FALSE(body) << "the body goes before the post";
    EXPECT_EQ(blade.causes, std::vector<engine::SceneObject*>{&m.object()});
    // Another half second would bring out a second post if the death ran twice.
    Step(30);
    EXPECT_EQ(deaths_.entries.size(), postsBefore + 1);
  }
}

TEST_F(MonstrControllerTest, AnExplosionKillsOnceAfterAShortDelayWithBloodPiecesOneAFrameAndRemovalLater) {
  MonstrController& m = Monster({2, 1, 0});
  Step();
  const engine::Ref<engine::SceneObject> monster(&m.object());
  const engine::Ref<engine::Rigidbody2D> body(m._rigidBody);
  const double hit = Now();
  m.Explode(nullptr);
  m.Explode(nullptr);  // a second blast in the same frame
  // The body is gone and the collider off before any step, so a dying monster stops taking part in
  // physics at once, although its post comes later.
  EXPECT_FALSE(body);
  EXPECT_FALSE(m._collider->enabled());
  ASSERT_TRUE(harness_.StepUntil([&] { return Posts() > 0; }, Frames(0.2)));
  const double postAfter = deaths_.entries[0].time - hit;
  EXPECT_GE(postAfter, 0.05 - 1e-6);
  EXPECT_LE(postAfter, 0.1 + kFrame);
  EXPECT_EQ(deaths_.entries[0].monster, &m.object());

  // The post came in this frame's delayed calls: the first piece flew with it, the second at the frame's end, one
  // more in each frame after.
  game::BloodController* blood = m.bloodController.get();
  ASSERT_NE(blood, nullptr);
  EXPECT_TRUE(blood->object().activeSelf());
  EXPECT_EQ(blood->transform().position().xy(), m.transform().position().xy());
  const int thrown = static_cast<int>(m.piecesControllers.size());
  // Starts at 2 because two pieces are already out after the step that posted. With three pieces
  // the loop sees 2, steps, sees 3 and steps once more.
  for (int k = 2; k <= thrown; ++k) {
    EXPECT_EQ(ActivePieces(m), k);
    Step();
  }
  EXPECT_GT(m.piecesControllers[0]->rb->velocity().y, 0) << "a piece is thrown upwards";

  // Gone 5 s after the death clip ended, never before.
  const double dead = deaths_.entries[0].time;
  // The end of the clip is not observed, so the wait is measured from the post, which comes
  // earlier; hence the half second of room above 5 s. Once this returns, m refers to a destroyed
  // monster and must not be used.
  ASSERT_TRUE(harness_.StepUntil([&] { return !monster; }, Frames(6)));
  EXPECT_GT(Now() - dead, 5.0);
  EXPECT_LT(Now() - dead, 5.5);
  EXPECT_EQ(Posts(), 1);
}

TEST_F(MonstrControllerTest, FallingOutOfTheLevelKillsAtTheNextCheckOrRemovesAtOnceAndCountsOnce) {
  // Low, at its next periodic check, as if exploded: blood and all.
  MonstrController& low = Monster({0, -15, 0});
  // At -15 the monster is low but not yet out of the level, so it lives on until its periodic
  // check; at -25, used below, it is removed in the frame itself.
  Step();
  const double start = Now();
  ASSERT_TRUE(harness_.StepUntil([&] { return Posts(&low.object()) > 0; }, Frames(2.5)));
  // Room for the wait until the check, then for the explosion's own delay, with the same 0.1 s and
  // one frame as in the explosion test.
  EXPECT_LE(Now() - start, 2.05 + 0.1 + kFrame);
  EXPECT_TRUE(low.bloodController->object().activeSelf());

  // Out of the level: posted and gone in its first frame, the blood never shown.
  MonstrController& lost = Monster({5, -25, 0});
  lost.Init();  // as a box would, so that its blood is there to look at
  const engine::Ref<engine::SceneObject> lostObject(&lost.object());
  // The step below destroys the monster, so its address and a reference to its blood are taken
  // beforehand; reading them through lost afterwards would touch freed memory.
  const engine::SceneObject* lostAddress = &lost.object();
  const engine::Ref<game::BloodController> lostBlood(lost.bloodController);
  Step();
  EXPECT_EQ(Posts(lostAddress), 1);
  EXPECT_FALSE(lostObject);
  ASSERT_TRUE(lostBlood);
  EXPECT_FALSE(lostBlood->object().activeSelf());

  // A monster already dead and counted that then leaves the level is removed without a second count; one whose
  // death is still under way is counted by its removal, and its death never reports again.
  for (const bool postedFirst : {true, false}) {
    // In the first run the post has arrived before the monster is moved out; in the second it is
    // moved with the death still pending. Both must add exactly one post.
    MonstrController& dying = Monster({10, 0, 0});
    Step();
    const engine::Ref<engine::SceneObject> dyingObject(&dying.object());
    const int before = Posts();
    dying.Explode(nullptr);
    if (postedFirst) {
      ASSERT_TRUE(harness_.StepUntil([&] { return Posts() > before; }, Frames(0.2)));
    }
    dying.transform().SetPosition({10, -25, 0});
    // Twenty frames, a third of a second, outlast the explosion's delay, so a late second post
    // would have shown up by now.
    Step(20);
    EXPECT_FALSE(dyingObject);
    EXPECT_EQ(Posts() - before, 1) << (postedFirst ? "posted before the fall" : "falling while dying");
  }
}

TEST_F(MonstrControllerTest, OnlyAMovingOrLitBombOrAMovingBladeNearbyScaresAMonster) {
  struct Case {
    const char* what;
    const char* tag;
    bool lit;
    float speed;
    bool scares;
  };
  // The bombs at 0.15 and 1 lie on either side of the speed that counts as moving. The crate moves
  // as fast as the rolling bomb, so only its tag can explain why it scares nobody.
  const Case cases[] = {
      {"a still bomb", "CannonBall", false, 0, false},  {"a bomb just rolling", "CannonBall", false, 0.15f, false},
      {"a rolling bomb", "CannonBall", false, 1, true}, {"a lit bomb lying still", "CannonBall", true, 0, true},
      {"a still blade", "Sharp", false, 0, false},      {"a swinging blade", "Sharp", false, 1, true},
      {"a moving crate", "Untagged", false, 1, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 10;
    MonstrController& m = Monster({x, 0, 0});
    engine::SceneObject& thing = engine().world().CreateObject("thing");
    thing.SetTag(c.tag);
    thing.transform().SetPosition({x + 1, 0, 0});
    thing.AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
    auto& body = thing.AddComponent<engine::Rigidbody2D>();
    // Without this the still bomb and blade would fall, and so count as moving.
    body.SetGravityScale(0);
    body.SetVelocity({c.speed, 0});
    if (c.lit) thing.AddComponent<LitBomb>();
    // Kept once seen, so a scare that begins and ends within the second still counts.
    bool scared = false;
    for (int i = 0; i < Frames(1); ++i) {
      Step();
      scared = scared || m._isScare;
    }
    EXPECT_EQ(scared, c.scares);
    if (scared) {
      EXPECT_EQ(m.actionMonsterAS->clip()->name(), m.scareSound.path) << "and it screams";
    }
    engine().Destroy(&thing);
    engine().Destroy(&m.object());
  }
}

TEST_F(MonstrControllerTest, AnIdleSpeaksOnEveryCycleAndOnlyABodyAtRestIdlesUnlessAllowed) {
  struct Case {
    bool moving;
    bool canAnimateWhenNotSleeping;
    bool idles;
  };
  float x = 0;
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "moving " << c.moving << ", allowed " << c.canAnimateWhenNotSleeping);
    x += 5;
    MonstrController& m = Monster({x, 0, 0});
    m.canAnimateWhenNotSleeping = c.canAnimateWhenNotSleeping;
    // Preview mode names the idle, so no draw decides whether it plays.
    m.testAnim = true;
    m.onlyThisAnimation = "idle";
    m.timesForThisAnimation = 3;
    // Names and sounds are matched by position: "idle" is second, so idle1 must play. The unused
    // "wink" comes first to expose a monster that just takes the first sound.
    m.actionNames = {"wink", "idle"};
    m.actionClips = {{"sounds/monsters/idle2"}, {"sounds/monsters/idle1"}};
    Step();
    // The monster's own scheduled idle is dropped, so the sounds counted below come only from the
    // direct call.
    m.CancelCalls("_PlayIdle");
    if (c.moving) {
      m._rigidBody->SetVelocity({0.5f, 0});
    } else {
      // Put to sleep by hand, so the test need not wait for physics to find the body at rest.
      m._rigidBody->Sleep();
    }
    engine::AudioSource& voice = *m.actionMonsterAS.get();
    const uint64_t before = voice.playSerial();
    m.PlayIdle();
    EXPECT_EQ(m.GetAnimationOfMovieClip()->isPlaying, c.idles);
    // One cycle lasts 24 * 0.03 = 0.72 s and three last 2.16 s, which is 130 frames; five more
    // leave room for the end to be noticed.
    Step(Frames(24 * 3 * 0.03) + 5);
    EXPECT_FALSE(m.GetAnimationOfMovieClip()->isPlaying);
    EXPECT_EQ(voice.playSerial() - before, c.idles ? 3u : 0u);
    if (c.idles) {
      EXPECT_EQ(voice.clip()->name(), "sounds/monsters/idle1");
    }
  }
}

TEST_F(MonstrControllerTest, APictureLeftTiltedTurnsUprightTheShortWayUnlessTheBodyMovesAgain) {
  struct Case {
    float bodyAngle;
    float rigAngle;  // where the picture ends, in the body's frame
    bool disturbed;
  };
  float x = 0;
  // The picture must cancel the body's angle by the shorter turn: 350 is 10 short of a full
  // circle, so it ends at 10 and not -350; -725 is two full turns and -5, so it ends at 5. The
  // disturbed case never gets upright, so its rigAngle is not read.
  for (const Case c : {Case{30, -30, false}, Case{350, 10, false}, Case{-725, 5, false}, Case{40, 0, true}}) {
    SCOPED_TRACE(c.bodyAngle);
    x += 5;
    MonstrController& m = Monster({x, 0, 0}, "monster3", c.bodyAngle);
    Step();
    // The periodic check is cancelled and called by hand, so the turn starts at a known moment and
    // nothing restarts it later.
    m.CancelCalls("CheckMonsterRoutines");
    m._rigidBody->Sleep();
    m.CheckMonsterRoutines();
    EXPECT_TRUE(m.isRotating);
    engine::Transform& rig = *m.GetMainChild();
    if (c.disturbed) {
      // Half a second in, the turn, which may take up to 1.5 s, is still under way when the body
      // wakes.
      Step(30);
      m._rigidBody->WakeUp();
      Step(2);
      EXPECT_FALSE(m.isRotating);
      const float at = rig.localRotation();
      Step(60);
      EXPECT_NEAR(rig.localRotation(), at, 1e-4f) << "the turn is broken off where it was";
      // The remainder brings the angle into -180 to 180, so 359 reads as -1. Being more than a
      // degree off shows that the turn really stopped partway and had not just finished.
      EXPECT_GT(std::abs(std::remainder(rig.rotation(), 360.0f)), 1);
      continue;
    }
    Step(Frames(1.5) + 2);
    EXPECT_FALSE(m.isRotating);
    // The local angle tells the short way from the long one: -350 would look just as upright as 10
    // and pass the next check, but not this one.
    EXPECT_NEAR(rig.localRotation(), c.rigAngle, 1e-3f);
    EXPECT_NEAR(std::remainder(rig.rotation(), 360.0f), 0, 1e-3f);
    m.CheckMonsterRoutines();
    EXPECT_FALSE(m.isRotating) << "upright stays put";
  }
}

TEST_F(MonstrControllerTest, MissingBloodAndTooFewPiecesAreReportedAndTheMonsterStillDiesAndCounts) {
  test::LogCapture log;
  MonstrController& m = Monster({0, 0, 0});
  m.bloodPrefabs = {{"noSuchBlood"}};
  // Two entries are fewer than the required three, and one of them names no template, so both
  // complaints are logged and a single piece is made.
  m.pieces = {{"pieceMonster1_0"}, {"noSuchPiece"}};
  Step();
  EXPECT_THAT(log.errors(), testing::Contains(HasSubstr("noSuchBlood")));
  EXPECT_THAT(log.errors(), testing::Contains(HasSubstr("needs at least 3")));
  EXPECT_THAT(log.errors(), testing::Contains(HasSubstr("noSuchPiece")));
  EXPECT_EQ(m.piecesControllers.size(), 1u);
  m.Explode(nullptr);
  ASSERT_TRUE(harness_.StepUntil([&] { return Posts(&m.object()) == 1; }, Frames(0.2)));
  // Pieces fly one a frame, so these frames carry the throwing past the end of the one-piece list.
  // Nothing is asserted; the test only has to get through them.
  Step(5);
}

TEST_F(MonstrControllerTest, AGrindingMechanismRemovesTheMonsterAtOnceWithoutBloodOrPieces) {
  MonstrController& m = Monster({0, 0, 0});
  Step();
  const engine::Ref<engine::SceneObject> monster(&m.object());
  const engine::Ref<game::BloodController> blood(m.bloodController);
  // This posts at once, before any step, and settles the death: the explosion and the blade that
  // follow in the same frame must neither post again nor show blood.
  m.MonstrInMechanism();
  m.Explode(nullptr);
  m.KillWithSharp();
  EXPECT_EQ(Posts(), 1);
  // Half a second is well past the explosion's delay, so a death wrongly started above would have
  // posted by now.
  Step(Frames(0.5));
  EXPECT_FALSE(monster);
  EXPECT_EQ(Posts(), 1);
  // The blood is a separate object that outlives the monster here, so it can still be checked to
  // have stayed hidden.
  ASSERT_TRUE(blood);
  EXPECT_FALSE(blood->object().activeSelf());
}

}  // namespace
