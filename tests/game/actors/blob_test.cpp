// The jelly blob of the game's template in a headless level with real physics and no gravity: a tap bursts it at
// once and only once, its burst pushes what it sees (farther bodies harder, monsters too, without harm) but not
// what a wall hides, blasts leave it alone while fire's last life bursts it, and it is gone 5 s after its clip.
#include "game/actors/blob.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/shell/init_game.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class BlobTest : public test::LevelActorsTest {
 protected:
  explicit BlobTest(bool inALevel = true) : LevelActorsTest(inALevel) {
    engine::PhysicsWorld::Find()->SetGravity({0, 0});  // everything stays where it is put until the burst
    camera_ = &engine().world().CreateObject("camera").AddComponent<engine::Camera>();
    game::InitGame::cameraGame = camera_;
  }
  ~BlobTest() override { game::InitGame::cameraGame = nullptr; }

  game::BlobController& Blob(Vec3 at = {0, 0, 0}) { return *Make("blob", at).GetComponent<game::BlobController>(); }
  // A press and release by the pointer at a world point, stepping the frame of the press.
  void Tap(Vec2 world) {
    engine::Input& input = engine().input();
    input.PointerDown(camera_->WorldToScreen(world), std::nullopt);
    Step();
    input.PointerUp(camera_->WorldToScreen(world), std::nullopt);
    Step();
  }
  engine::Rigidbody2D& Plank(Vec3 at, float rotation = 0) {
    return *Make("plank", at, rotation).GetComponent<engine::Rigidbody2D>();
  }

  engine::Camera* camera_ = nullptr;
};

TEST_F(BlobTest, ATapBurstsItAtOnceAndOnlyOnceAndItGoesFiveSecondsAfterItsClip) {
  game::BlobController& blob = Blob();
  const engine::Ref<engine::SceneObject> object(&blob.object());
  Step();
  Tap({3, 0});
  EXPECT_FALSE(blob._blobed) << "too far";
  Tap({0.6f, 0.3f});
  ASSERT_TRUE(blob._blobed) << "no delay before the first tap counts";
  EXPECT_FALSE(blob._hardCollider->enabled());
  EXPECT_EQ(blob._rigidBody->bodyType(), engine::RigidbodyType2D::Kinematic);
  EXPECT_EQ(blob.blobAS->playSerial(), 1u);
  EXPECT_TRUE(blob.blobAS->clip());
  Tap({0, 0});
  EXPECT_EQ(blob.blobAS->playSerial(), 1u) << "a second tap is ignored";

  ASSERT_TRUE(harness_.StepUntil([&] { return !blob.GetAnimationOfMovieClip()->isPlaying; }, Frames(1)));
  Step(Frames(game::BlobController::kSecondsBeforeRemoval) - 2);
  EXPECT_TRUE(object.get());
  Step(3);
  EXPECT_FALSE(object.get());
}

TEST_F(BlobTest, TheBurstPushesWhatItSeesFartherHarderButNothingAWallHides) {
  game::BlobController& blob = Blob();
  engine::Rigidbody2D& near = Plank({0, 1, 0});
  engine::Rigidbody2D& far = Plank({0, -2, 0});
  Make("block", {-1.5f, 0, 0});
  engine::Rigidbody2D& hidden = Plank({-3, 0, 0}, 90);
  game::MonstrController& monster = Monster({1.5f, 0, 0});
  engine::Rigidbody2D& shielded = Plank({3, 0, 0}, 90);
  Step();
  ASSERT_EQ(near.mass(), far.mass());

  Tap({0, 0});
  ASSERT_TRUE(blob._blobed);
  const double tapped = Now() - testing_support::kFrame;  // the press was the frame before
  ASSERT_TRUE(harness_.StepUntil([&] { return near.velocity().y != 0; }, Frames(1)));
  EXPECT_GE(Now() - tapped, 4 * blob.delayBetweenFrames - 1e-6) << "after the fourth frame of the burst";
  EXPECT_GT(near.velocity().y, 0) << "away from the blob";
  EXPECT_NEAR(far.velocity().y, -2 * near.velocity().y, 1e-3f) << "twice as far, twice as hard";
  EXPECT_EQ(hidden.velocity().x, 0) << "behind the wall";
  EXPECT_GT(shielded.velocity().x, 0) << "a monster in front shields nothing";
  EXPECT_GT(monster._rigidBody->velocity().x, 0) << "monsters are pushed too";
  Step(Frames(0.5));
  EXPECT_FALSE(monster.IsDying()) << "nobody is hurt";
}

TEST_F(BlobTest, BlastsLeaveItAloneButFiresLastLifeBurstsIt) {
  game::BlobController& blob = Blob();
  Step();
  blob.Explode(nullptr);
  EXPECT_FALSE(blob._blobed);
  blob.canCountLives = true;
  blob.DecreaseLive(blob.lives - 1);
  EXPECT_FALSE(blob._blobed);
  blob.DecreaseLive(1);
  EXPECT_TRUE(blob._blobed);
}

class BlobOutsideALevelTest : public BlobTest {
 protected:
  BlobOutsideALevelTest() : BlobTest(false) {}
};

TEST_F(BlobOutsideALevelTest, ATapBurstsNothing) {
  game::BlobController& blob = Blob();
  Step();
  Tap({0, 0});
  EXPECT_FALSE(blob._blobed);
}

}  // namespace
