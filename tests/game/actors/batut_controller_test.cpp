// Trampolines of the game's template with real physics: off for the level's first second, then a falling body
// bounces off with the bounce clip and sound; a group sounds once for many hits; the level's end switches them off
// for good; the aiming kind throws a bomb moving right and up toward its aim point.
#include "game/actors/batut_controller.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/collision.h"
#include "game/actors/batut_pool.h"
#include "game/actors/batut_special_controller.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec3;

class BatutTest : public test::LevelActorsTest {
 protected:
  // The template named "batut" must carry a BatutController, as the lookup is dereferenced
  // directly. A parent is set before the caller steps the next frame.
  game::BatutController& Batut(Vec3 pos, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = Make("batut", pos);
    if (parent) o.SetParent(parent);
    return *o.GetComponent<game::BatutController>();
  }
  engine::Rigidbody2D& Ball(Vec3 pos) {
    engine::SceneObject& o = engine().world().CreateObject("ball");
    o.transform().SetPosition(pos);
    auto& body = o.AddComponent<engine::Rigidbody2D>();
    o.AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
    return body;
  }
  // The highest the ball gets in the given time after it first moves up.
  float ReboundHeight(engine::Rigidbody2D& ball, double seconds) {
    // Returned unchanged when the ball never moves up, so a ball that just lies there passes a
    // "less than" check.
    float top = -100;
    bool rising = false;
    for (int i = 0; i < Frames(seconds); ++i) {
      Step();
      // Once set it stays set. Without it the starting height would count: a ball dropped from 2
      // would report about 2 without having bounced at all.
      rising = rising || ball.velocity().y > 0;
      if (rising) top = std::max(top, ball.position().y);
    }
    return top;
  }
};

TEST_F(BatutTest, OffForTheFirstSecondThenABodyBouncesWithClipAndSound) {
  game::BatutController& batut = Batut({0, 0, 0});
  // The first frame falls within the off period: no work yet, and no material on the collider. The
  // bouncy material appears together with _canWork.
  Step();
  EXPECT_FALSE(batut._canWork);
  EXPECT_FALSE(batut.batutCollider->sharedMaterial().has_value());
  Step(Frames(1));
  ASSERT_TRUE(batut._canWork);
  ASSERT_TRUE(batut.batutCollider->sharedMaterial().has_value());
  EXPECT_FLOAT_EQ(batut.batutCollider->bounciness(), 0.9f);

  engine::Rigidbody2D& ball = Ball({0, 2, 0});
  // The serial grows with each play, so comparing it with an earlier value shows whether a sound
  // was started in between.
  const uint64_t before = batut.batutSound->playSerial();
  EXPECT_GT(ReboundHeight(ball, 1.5), 1.0f) << "it bounced back up most of the way";
  EXPECT_GT(batut.batutSound->playSerial(), before);
}

TEST_F(BatutTest, TheLevelsEndSwitchesItOffForGood) {
  game::BatutController& batut = Batut({0, 0, 0});
  // One frame runs before the notification, so the level ends while the switch-on is still
  // pending.
  Step();
  game::NotificationCenter::getI().postNotification(game::Constants::LEVEL_COMPLETED_NOTIFY, nullptr);
  // Well past the one second after which the trampoline would otherwise have come on.
  Step(Frames(1.5));
  EXPECT_FALSE(batut._canWork) << "the switch-on of the first second is cancelled";
  engine::Rigidbody2D& ball = Ball({0, 2, 0});
  const uint64_t before = batut.batutSound->playSerial();
  // Leaves room for a small rebound from plain contact, far below the height of more than 1 that a
  // working trampoline gives for the same drop.
  EXPECT_LT(ReboundHeight(ball, 1.5), 0.5f);
  EXPECT_EQ(batut.batutSound->playSerial(), before);
}

TEST_F(BatutTest, AGroupHitFiveTimesInOneFrameSoundsOnce) {
  engine::SceneObject& group = engine().world().CreateObject("group");
  group.AddComponent<game::BatutPool>();
  std::vector<game::BatutController*> batuts;
  // Placed 2 units apart, at x = 0 to 8, so that each ball below falls on a trampoline of its own.
  for (int i = 0; i < 5; ++i)
    batuts.push_back(&Batut({static_cast<float>(i) * 2, 0, 0}, &group));
  Step(Frames(1.1));
  auto& pool = *group.GetComponent<game::BatutPool>();
  ASSERT_EQ(pool._batuts.size(), 5u);
  EXPECT_EQ(pool.batutAS.get(), batuts[0]->batutSound.get()) << "the first trampoline's sound";
  std::vector<engine::SceneObject*> balls;
  for (int i = 0; i < 5; ++i)
    balls.push_back(&Ball({static_cast<float>(i) * 2, 0.5f, 0}).object());
  const uint64_t before = pool.batutAS->playSerial();
  Step(Frames(0.5));
  EXPECT_GT(pool.batutAS->playSerial(), before) << "hits on the group sound through it";

  // The balls go first so that no real hit adds to the count, and the 0.2 s let the pause after
  // the last sound run out. Only then is the serial a steady base for the exact counts below.
  for (engine::SceneObject* b : balls)
    engine().Destroy(b);
  Step(Frames(0.2));
  const uint64_t quiet = pool.batutAS->playSerial();
  for (int i = 0; i < 5; ++i)
    pool.BatutJump();
  Step();
  EXPECT_EQ(pool.batutAS->playSerial(), quiet + 1) << "five jumps in one frame sound once";
  Step(Frames(0.1));
  // Checked without a Step: when the pause is over, the sound starts within BatutJump itself.
  pool.BatutJump();
  EXPECT_EQ(pool.batutAS->playSerial(), quiet + 2) << "and again once the pause is over";
  for (auto* b : batuts)
    EXPECT_TRUE(b->isPartOfPool);
}

TEST_F(BatutTest, TheAimingKindThrowsABombMovingRightAndUpTowardItsAim) {
  engine::SceneObject& aim = engine().world().CreateObject("aim");
  aim.transform().SetPosition({4, 3, 0});
  engine::SceneObject& o = engine().world().CreateObject("special");
  auto& special = o.AddComponent<game::BatutSpecialController>();
  special.aimPoint = &aim;
  o.AddComponent<engine::BoxCollider2D>();
  Step();
  struct Case {
    engine::Vec2 velocity;
    bool thrown;
  };
  // The first bomb is thrown, the second moves left, and the third goes right and up but too
  // slowly: with the same sideways speed, a rise of 3 is enough and 2 is not.
  for (const Case c : {Case{{1, 3}, true}, Case{{-1, 3}, false}, Case{{1, 2}, false}}) {
    engine::SceneObject& bomb = engine().world().CreateObject("bomb");
    bomb.SetTag("CannonBall");
    bomb.transform().SetPosition({1, 1, 0});
    auto& body = bomb.AddComponent<engine::Rigidbody2D>();
    body.SetVelocity(c.velocity);
    // The contact is filled in by hand and passed straight to the handler, so neither a physics
    // step nor a bounce alters the velocity before it is compared.
    engine::Collision hit;
    hit.collider = &bomb.AddComponent<engine::CircleCollider2D>();
    hit.rigidbody = &body;
    special.OnCollisionEnter(hit);
    // The throw is the way from the bomb to the aim point times 1.9: (4, 3) - (1, 1) = (3, 2),
    // which gives (5.7, 3.8). Otherwise the velocity stays exactly as it was.
    const engine::Vec2 expected = c.thrown ? engine::Vec2{3 * 1.9f, 2 * 1.9f} : c.velocity;
    EXPECT_NEAR(body.velocity().x, expected.x, 1e-4) << c.velocity.x << "," << c.velocity.y;
    EXPECT_NEAR(body.velocity().y, expected.y, 1e-4);
    engine().Destroy(&bomb);
  }
}

TEST_F(BatutTest, TheAimingTemplateThrowsABombThatBouncesOffItRightwardsAndLetsOneGoingLeftBounce) {
  engine::SceneObject& aim = engine().world().CreateObject("aim");
  aim.transform().SetPosition({4, 3, 0});
  auto& special = *Make("batutSpecial", {0, 0, 0}).GetComponent<game::BatutSpecialController>();
  special.aimPoint = &aim;
  Step(Frames(1.1));
  for (const float vx : {1.5f, -1.5f}) {
    SCOPED_TRACE(vx);
    // Starts to the side it comes from, so that it drifts back to the middle as it falls: at 1.5
    // sideways it begins at x = -0.3 and is near 0 after 0.2 s.
    engine::Rigidbody2D& ball = Ball({-vx * 0.2f, 1.2f, 0});
    ball.object().SetTag("CannonBall");
    ball.SetVelocity({vx, -4});
    // Stops at the first frame in which the ball moves up, so that the velocity is read right
    // after the bounce; 60 frames bound the wait if it never comes.
    for (int i = 0; i < 60 && ball.velocity().y <= 0; ++i)
      Step();
    ASSERT_GT(ball.velocity().y, 0) << "it bounced";
    const engine::Vec2 at = ball.position();
    if (vx > 0) {
      // The position is read after the frame of the bounce, not at the contact, so the expected
      // speed is only approximate. The vertical tolerance is wider, as gravity also acts on the
      // ball.
      EXPECT_NEAR(ball.velocity().x, (4 - at.x) * 1.9f, 0.2f) << "sent toward the aim point";
      EXPECT_NEAR(ball.velocity().y, (3 - at.y) * 1.9f, 0.4f);
    } else {
      EXPECT_LT(ball.velocity().x, 0) << "keeps its bounce (friction takes some of its speed)";
    }
    engine().Destroy(&ball.object());
    // Lets the removal take effect before the next ball is dropped at the same trampoline.
    Step();
  }
}

}  // namespace
