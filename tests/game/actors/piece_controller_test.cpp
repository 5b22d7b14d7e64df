// Debris pieces of the game's templates: what preparing sets up, and how long the fade takes.
#include "game/actors/piece_controller.h"

#include <gtest/gtest.h>

#include "tests/game/actors/level_actors_fixture.h"

namespace {

using game::PieceController;

class PieceControllerTest : public test::LevelActorsTest {
 protected:
  // The piece is prepared as soon as it is made, so its sorting order, times and body are set
  // before a test reads them. The reference is good only while the object made here lives.
  PieceController& Piece(engine::Vec3 pos) {
    auto& piece = *Make("pieceMonster2_1", pos).GetComponent<PieceController>();
    piece.InitPiece();
    return piece;
  }
};

TEST_F(PieceControllerTest, PreparingStacksPiecesAndDrawsTheirTimesFromTheirRanges) {
  // The counter is static and shared by all pieces, so it is set to a known start: the first piece
  // takes -29999 and the second -29998.
  PieceController::order = -30000;
  PieceController& first = Piece({0, 0, 0});
  PieceController& second = Piece({1, 0, 0});
  EXPECT_EQ(first.spriteRenderer()->sortingOrder(), -29999);
  EXPECT_EQ(second.spriteRenderer()->sortingOrder(), -29998) << "a later piece is drawn above";
  for (PieceController* p : {&first, &second}) {
    EXPECT_GE(p->_delayForDisappear, PieceController::_minDelayForDisappear);
    EXPECT_LE(p->_delayForDisappear, PieceController::_maxDelayForDisappear);
    EXPECT_GE(p->_deltaForDisappear, 0.01f);
    EXPECT_LE(p->_deltaForDisappear, 0.05f);
    ASSERT_TRUE(p->rb);
    EXPECT_EQ(p->rb->collisionDetection(), engine::CollisionDetectionMode2D::Continuous);
  }
}

TEST_F(PieceControllerTest, AThrownPieceWaitsItsDelayThenFadesOutOverOneFramePerStep) {
  struct Case {
    float delta;
    int frames;
  };
  // The two ends of the range that preparing draws from. Alpha falls by delta each frame, so 1 /
  // 0.05 takes 20 frames and 1 / 0.01 takes 100.
  for (const Case c : {Case{0.05f, 20}, Case{0.01f, 100}}) {
    SCOPED_TRACE(c.delta);
    PieceController& piece = Piece({0, 0, 0});
    const engine::Ref<engine::SceneObject> ref(&piece.object());
    // Replaces the drawn times before LivePiece starts the wait, so the frame counts below are
    // exact.
    piece._delayForDisappear = 0.5f;
    piece._deltaForDisappear = c.delta;
    piece.LivePiece();
    Step(Frames(0.5) - 1);
    EXPECT_FALSE(piece._isDisappearing);
    ASSERT_TRUE(harness_.StepUntil([&] { return piece._isDisappearing; }, 3));
    EXPECT_NEAR(piece.spriteRenderer()->color().a, 1, 1e-6f) << "the fade starts in the next frame";
    // One step short of the end: with 0.05, nineteen steps leave 1 - 0.95 = 0.05. The next step
    // removes the object, which only the weak ref can tell.
    Step(c.frames - 1);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(piece.spriteRenderer()->color().a, c.delta, 1e-4f);
    Step();
    EXPECT_FALSE(ref) << "gone " << c.frames << " frames after its fade starts";
  }
}

}  // namespace
