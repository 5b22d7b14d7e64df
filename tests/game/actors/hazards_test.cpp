// Blades, spikes, fire, barrels, presses and heavy bodies on the game's own templates in a headless level with real
// physics: what each does to monsters, boxes, glass and bombs, and when.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/project.h"
#include "engine/physics/collision.h"
#include "engine/physics/shape_colliders.h"
#include "engine/tween/tween_system.h"
#include "game/actors/barrel_controller.h"
#include "game/actors/damaging_and_killing_object.h"
#include "game/actors/damaging_and_killing_with_trigger_object.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/fire_controller.h"
#include "game/actors/heavy_body.h"
#include "game/actors/monster_box_controller.h"
#include "game/actors/press_controller.h"
#include "game/actors/press_dust_controller.h"
#include "game/actors/press_kill_trigger.h"
#include "game/actors/saw_sound_trigger.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/explosion_controller.h"
#include "tests/game/actors/level_actors_fixture.h"
#include "tests/game/log_capture.h"

namespace {

using game::DamagingObject;
using game::DestroyingDynamicObjectController;
using game::FireController;
using game::MonstrController;

// Puts the game's hazard templates and their victims into one running world, steps it frame by
// frame and reads the outcome from the victims' own state or from the log of posted deaths. Tests
// with several cases spread them along x, so that one world serves them all without a case
// touching its neighbour. State set on an actor before its first step is part of the setup, so the
// order of make, configure, step and check matters. PressTest adds drop timing on top of this
// fixture, and the last fixture runs some of the same templates with no level around them.
class HazardsTest : public test::LevelActorsTest {
 protected:
  HazardsTest() : LevelActorsTest(true) {}

  // A solid block on the layer fire settles on, its top at y = top, spanning x in [left, right].
  engine::SceneObject& StaticBlock(float left, float right, float bottom, float top) {
    engine::SceneObject& g = engine().world().CreateObject("static");
    g.SetLayer(engine().project().LayerIndex("Static"));
    // A box is placed by its centre, so the edges are averaged: StaticBlock(-5, 5, -1, 0) gives a
    // centre of (0, -0.5) and a size of 10 by 1.
    g.transform().SetPosition({(left + right) / 2, (bottom + top) / 2, 0});
    g.AddComponent<engine::BoxCollider2D>().SetSize({right - left, top - bottom});
    return g;
  }

  // The highest blood part the blade's rig shows (0: clean).
  static int StageShown(const DamagingObject& blade) {
    // Stays -1 when no part is enabled, which keeps a rig showing nothing apart from one showing
    // the clean part 0.
    int stage = -1;
    for (engine::SceneObject* part : blade.GetMainChild()->object().children()) {
      auto* sprite = part->GetComponent<engine::SpriteRenderer>();
      // A part's name is its stage number. Only parts with an enabled sprite are parsed, and each
      // of those must have a numeric name because std::stoi throws otherwise.
      if (sprite && sprite->enabled()) stage = std::max(stage, std::stoi(part->name()));
    }
    return stage;
  }

  // The game time of the first death posted for the monster, or -1.
  double DeathTime(const MonstrController& monster) const {
    for (const auto& e : deaths_.entries)
      if (e.controller == &monster) return e.time;
    // Below any game time, so callers ask whether the monster died at all with >= 0.
    return -1;
  }
};

TEST_F(HazardsTest, EachMonsterKilledOnABladeShowsTheNextBloodStageAndTheLastStays) {
  auto& spikes = *Make("spikes", {0, 0, 0}).GetComponent<game::DamagingAndKillingObject>();
  Step();
  // Four frames mean stages 0 to 3, which is where the cap of 3 in the loop comes from.
  ASSERT_EQ(spikes._totalFrames, 4);
  EXPECT_EQ(StageShown(spikes), 0);
  for (int kill = 1; kill <= 4; ++kill) {
    MonstrController& monster = Monster({0, 0.5f, 0});
    Step(Frames(0.5));
    EXPECT_GE(DeathTime(monster), 0) << "kill " << kill;
    // Kills 1, 2 and 3 show stages 1, 2 and 3; the fourth gives min(4, 3) = 3, so the last stage
    // stays.
    EXPECT_EQ(StageShown(spikes), std::min(kill, 3)) << "kill " << kill;
    Step(Frames(2));  // the dead monster is gone before the next one lands
  }
  EXPECT_TRUE(spikes._isFullDestroyed);
  // The counter runs one past the last stage on show: after four kills it is 4 while part 3 is
  // still the visible one.
  EXPECT_EQ(spikes._currentFrame, 4);
}

TEST_F(HazardsTest, AMonsterDiesWithItsOwnSharpDelayUnlessTheBladeOrAPressSkipsIt) {
  struct Case {
    const char* what;
    bool ignoreDelay;
    double delay;  // from entering the kill area to the death post: sharp delay, then the blood delay
  };
  // With the sharp delay a death is due 0.12 s after entry, without it 0.05 s after.
  const Case cases[] = {{"spikes", false, 0.07 + 0.05}, {"blade", false, 0.07 + 0.05}, {"blade", true, 0.05}};
  float x = -12;
  for (const Case& c : cases) {
    engine::SceneObject& hazard = Make(c.what, {x, 0, 0});
    // The option belongs to the triggered kind alone, so a hazard without that component is left
    // as its template made it.
    if (auto* blade = hazard.GetComponent<game::DamagingAndKillingWithTriggerObject>())
      blade->ignoreMonsterDeadDelay = c.ignoreDelay;
    Step();
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address. The blade's monster is placed higher, at 0.9 instead of 0.5.
    MonstrController& monster = Monster({x, c.what == std::string("spikes") ? 0.5f : 0.9f, 0});
    const double entered = Now() + 1.0 / 60;  // the first physics step reports the overlap
    Step(Frames(0.5));
    // The tolerance of 0.025 s allows for whole-frame timing yet is well under the 0.07 s between
    // the two expected delays, so neither can pass for the other.
    EXPECT_NEAR(DeathTime(monster) - entered, c.delay, 1.5 / 60) << c.what << " ignoreDelay " << c.ignoreDelay;
    x += 6;
  }
}

TEST_F(HazardsTest, KillAreasOpenBoxesAndOnlyTheTriggeredKindSetsOffBombs) {
  auto& box = *Make("monsterBox", {-6, 1.4f, 0}).GetComponent<game::MonsterBoxController>();
  // Without gravity the box stays at the height where it overlaps the kill area, whatever lies
  // beneath it.
  box.object().GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  Make("spikes", {-6, 0, 0});
  struct Case {
    const char* blade;
    bool explodes;
  };
  const Case cases[] = {{"spikes", false}, {"blade", true}};
  std::vector<engine::Ref<game::CannonBallController>> bombs;  // a bomb set off is gone after the steps
  float x = 0;
  for (const Case& c : cases) {
    Make(c.blade, {x, 0, 0});
    auto& bomb = *Make("cannonBall", {x, c.blade == std::string("spikes") ? 0.25f : 0.5f, 0})
                      .GetComponent<game::CannonBallController>();
    bomb.object().GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    bomb.sleepWhenStart = false;  // a bomb lying in a level sleeps, and nothing static sees a sleeping body
    bombs.emplace_back(&bomb);
    x += 6;
  }
  Step(3);
  EXPECT_TRUE(box._isDead);
  // An emptied Ref counts as exploded, and it is tested first so that a bomb already removed is
  // not read for _isDying.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(!bombs[i] || bombs[i]->_isDying, cases[i].explodes) << cases[i].blade;
}

TEST_F(HazardsTest, AKillAreaHidesNothingFromABlast) {
  // The line from the blast to the monster crosses the kill area but not the solid part of the hazard.
  struct Case {
    const char* hazard;
    float lineY;
  };
  float x = -12;
  for (const Case c : {Case{"spikes", 0.18f}, Case{"blade", 0.5f}}) {
    SCOPED_TRACE(c.hazard);
    Make(c.hazard, {x, 0, 0});
    MonstrController& monster = Monster({x + 1.5f, c.lineY, 0});
    // Blast and monster stand 1.5 to either side of the hazard, 3 apart and so within the radius
    // of 3.5. The next case is 12 further on: its blast at x = -1.5 is 9 away from the first
    // monster at -10.5 and cannot be what killed it.
    auto& blast = *Make("explosion", {x - 1.5f, c.lineY, 0}).GetComponent<game::ExplosionController>();
    blast.explosionRadius = 3.5f;
    blast.InitExplosion();
    Step();
    blast.Blow();
    Step(Frames(0.5));
    EXPECT_GE(DeathTime(monster), 0);
    x += 12;
  }
}

TEST_F(HazardsTest, GlassInAKillAreaBreaksSubjectToItsSharpOptions) {
  struct Case {
    const char* what;
    bool canBreakGlass;
    bool breakFromSharp;
    bool skipFirstSharpHit;
    bool breaks;
  };
  // The first row is the one that breaks; each later row changes a single option of it, so a pane
  // that survives does so because of that option.
  const Case cases[] = {
      {"plain", true, false, false, true},
      {"spikes that may not break glass", false, false, false, false},
      {"glass that breaks only on touching sharp things", true, true, false, false},
      {"glass that absorbs the first sharp hit", true, false, true, false},
  };
  float x = -12;
  for (const Case& c : cases) {
    auto& spikes = *Make("spikes", {x, 0, 0}).GetComponent<game::DamagingAndKillingObject>();
    spikes.canBreakGlass = c.canBreakGlass;
    // The pane waits at y = 8, out of reach of the spikes and held there without gravity, until
    // its pieces exist. Only then is it moved into the kill area.
    auto& glass = *Make("glass", {x, 8, 0}).GetComponent<DestroyingDynamicObjectController>();
    glass.object().GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    glass.breakFromSharp = c.breakFromSharp;
    glass.skipFirstSharpHit = c.skipFirstSharpHit;
    Step(6);  // its pieces are ready
    glass.transform().SetPosition({x, 0.95f, 0});
    Step(2);
    EXPECT_EQ(glass._exploded, c.breaks) << c.what;
    x += 6;
  }
}

TEST_F(HazardsTest, AFireTakesItsPowerOnceATickFromWhatCountsLivesInsideIt) {
  struct Case {
    int lives;
    int dyingTick;
  };
  // At 10 lives a tick, 100 lives last 10 ticks, while 35 go 25, 15, 5, -5 and end on the fourth.
  const Case cases[] = {{100, 10}, {35, 4}};  // a plain monster; one released from a box
  float x = -6;
  for (const Case& c : cases) {
    auto& fire = *Make("fire", {x, 0, 0}).GetComponent<FireController>();
    fire.freqOfCheckingWhoIsInFire = 1;
    MonstrController& monster = Monster({x, 0, 0});
    monster.canCountLives = true;
    monster.lives = c.lives;
    engine::SceneObject& bystander = engine().world().CreateObject("bystander");  // in the fire, counts no lives
    bystander.transform().SetPosition({x + 0.35f, -0.45f, 0});
    bystander.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
    bystander.AddComponent<engine::BoxCollider2D>().SetSize({0.1f, 0.1f});
    auto& untouched = bystander.AddComponent<game::BaseActor>();
    Step();
    ASSERT_TRUE(fire._inited);
    // The monster and the bystander are both listed, so being in the list does not by itself cost
    // lives; that is decided at the tick.
    EXPECT_EQ(fire.collidersInFire.size(), 2u) << "each once, whatever it counts";
    // The first tick comes within one period; then one a second.
    int ticks = 0;
    int lastLives = monster.lives;
    // The first tick falls within the first second and the rest follow a second apart, so tick n
    // has come by second n. The extra second is slack, and the loop ends early once the death is
    // posted.
    for (int frame = 0; frame < Frames(c.dyingTick + 1.0) && DeathTime(monster) < 0; ++frame) {
      Step();
      // Ticks are recognised by the lives changing, looked at after every single frame so that two
      // ticks can't be taken for one.
      if (monster.lives != lastLives) {
        ++ticks;
        EXPECT_EQ(lastLives - monster.lives, 10) << "tick " << ticks;
        // Fright is expected only of a monster that survives the tick; the last one leaves 35
        // lives at -5.
        if (monster.lives > 0) {
          EXPECT_TRUE(monster._isScare) << "tick " << ticks;
        }
        lastLives = monster.lives;
      }
    }
    Step(Frames(0.2));  // a death by lost lives comes after a short random delay
    EXPECT_EQ(ticks, c.dyingTick) << c.lives << " lives";
    EXPECT_GE(DeathTime(monster), 0) << c.lives << " lives";
    EXPECT_EQ(untouched.lives, 100);
    x += 12;
  }
}

TEST_F(HazardsTest, AnActorThatLeavesAFireStopsBurningAtTheNextTick) {
  auto& fire = *Make("fire", {0, 0, 0}).GetComponent<FireController>();
  MonstrController& monster = Monster({0, 0, 0});
  monster.canCountLives = true;
  // Long enough for one tick and too short for a second: 100 - 10 = 90.
  Step(Frames(1.1));
  ASSERT_EQ(monster.lives, 90);
  monster.transform().SetPosition({5, 0, 0});
  // Three seconds span further ticks, so unchanged lives mean the fire let go of the monster and
  // not that no tick was due.
  Step(Frames(3));
  EXPECT_EQ(monster.lives, 90);
  EXPECT_TRUE(fire.collidersInFire.empty()) << "the emptied entry is removed at the tick";
}

TEST_F(HazardsTest, ASettledFireStandsOnTheGroundAndKeepsClearOfAWall) {
  StaticBlock(-5, 5, -1, 0);   // the ground, top at 0
  StaticBlock(0.2f, 1, 0, 3);  // a wall 0.2 to the right of where the fire is placed
  auto& fire = *Make("fire", {0, 10, 0}).GetComponent<FireController>();
  // Both expected coordinates come from this size. Half the height, 0.6, is how far the centre
  // stands above the ground, and 1.4 / 2.8 = 0.5 is the distance kept from the wall at 0.2, which
  // gives x = -0.3.
  fire.object().GetComponent<engine::BoxCollider2D>()->SetSize({1.4f, 1.2f});
  Step(2);
  // Until this call the fire hangs at y = 10, clear of the ground and of the wall, whose top is at
  // 3.
  fire.AjustFireWithCoords({0, 1, 0});
  EXPECT_NEAR(fire.transform().position().y, 0.6f, 1e-3) << "its foot, 0.6 below its centre, on the ground";
  // Box2D's polygons carry a skin of 0.01 that the ray meets first.
  EXPECT_NEAR(fire.transform().position().x, 0.2f - 0.5f, 0.015f) << "1.4 / 2.8 left of the wall";
}

TEST_F(HazardsTest, ABarrelHitByABlastBlowsUpSetsOffTheNextAndLeavesAFireThatOutlivesIt) {
  StaticBlock(-10, 10, -1, 0);
  auto& first = *Make("barrel", {0, 0.47f, 0}).GetComponent<game::BarrelController>();
  auto& second = *Make("barrel", {1, 0.47f, 0}).GetComponent<game::BarrelController>();
  auto& far = *Make("barrel", {6, 0.47f, 0}).GetComponent<game::BarrelController>();
  Step(8);  // pieces are made one a frame
  ASSERT_EQ(first.piecesReady.size(), 6u);
  ASSERT_TRUE(first.fireController);
  // Taken as a direct reference while the barrel still exists, because the fire is checked again
  // after the barrel that held the handle has been removed.
  FireController& fire = *first.fireController.get();
  EXPECT_FALSE(fire.object().activeSelf());

  first.Explode(nullptr);
  Step(Frames(0.5));
  EXPECT_TRUE(second._isDying) << "the first blast sets off its neighbour";
  // The neighbour stands 1 away and goes off; this one stands 6 away and is out of reach.
  EXPECT_FALSE(far._isDying);
  EXPECT_TRUE(fire.object().activeSelf());
  EXPECT_TRUE(fire.IsCallPending("_CheckFire"));
  EXPECT_NEAR(fire.transform().position().y, 0.6f, 0.01f) << "settled on the ground";
  for (const auto& piece : first.piecesReady)
    EXPECT_TRUE(piece && piece->object().activeSelf());

  // A Ref empties when its object is removed, so it can be tested after that, whereas the plain
  // reference first must not be used any more.
  engine::Ref<game::BarrelController> gone = &first;
  // With the half second already stepped this makes 5.5 s since the explosion, just past the
  // removal at 5 s.
  Step(Frames(5));
  EXPECT_FALSE(gone) << "removed 5 s after it blew";
  EXPECT_TRUE(fire.object().activeSelf()) << "its fire burns on";
}

// Adds drop timing to the hazards fixture. A drop is seen through the tween named pressDownTween
// on the ram, sampled once a frame, so its time is known to about a frame.
class PressTest : public HazardsTest {
 protected:
  // Times (s from the press's first frame) at which a drop began, over the given span.
  std::vector<double> DropTimes(game::PressController& press, double seconds) {
    std::vector<double> times;
    const double start = Now();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(engine());
    // A drop already running when the count starts is not a new one. The button test relies on
    // this: it calls right after the press and expects an empty list.
    bool down = tweens.IsTweening(press.pressObject.get(), "pressDownTween");
    for (int frame = 0; frame < Frames(seconds); ++frame) {
      Step();
      const bool now = tweens.IsTweening(press.pressObject.get(), "pressDownTween");
      // Only the change from not dropping to dropping is recorded, so a drop lasting many frames
      // is counted once.
      if (now && !down) times.push_back(Now() - start);
      down = now;
    }
    return times;
  }
};

TEST_F(PressTest, ACycledPressDropsEveryTwoAndAHalfSecondsAndCrushesWhatIsUnderIt) {
  StaticBlock(-10, 10, -1, 0);
  auto& press = *Make("press", {0, 2.2f, 0}).GetComponent<game::PressController>();
  MonstrController& monster = Monster({0, 0.45f, 0});
  // Drops are due at 1.5, 4.0 and 6.5 s and the next at 9.0. Stopping at 8.9 therefore catches
  // exactly three, with the ram back up for the position check below.
  const std::vector<double> drops = DropTimes(press, 8.9);  // the third rise ends at 8.5
  ASSERT_EQ(drops.size(), 3u);
  for (size_t i = 0; i < drops.size(); ++i)
    EXPECT_NEAR(drops[i], 1.5 + 2.5 * i, 2.0 / 60) << "drop " << i;
  EXPECT_GE(DeathTime(monster), 0);
  EXPECT_NEAR(press.pressObject->transform().localPosition().y, -50, 1e-3) << "up between drops";
}

TEST_F(PressTest, AButtonDropsACycledPressOnceAtOnceAndAfterTheWinNoNewDropStarts) {
  auto& cycled = *Make("press", {0, 2.2f, 0}).GetComponent<game::PressController>();
  auto& button = *Make("press", {5, 2.2f, 0}).GetComponent<game::PressController>();
  // Lets the presses start before the button message is sent.
  Step();
  button.ButtonPressedMessage();
  // Checked with no step in between, so the drop must begin inside the message call itself.
  EXPECT_TRUE(engine::TweenSystem::Of(engine()).IsTweening(button.pressObject.get(), "pressDownTween"));
  EXPECT_TRUE(DropTimes(button, 6).empty()) << "no other drop follows, not even the first scheduled one";
  EXPECT_FALSE(button._buttonMessage) << "cleared at the end of the rise";

  game::NotificationCenter::getI().postNotification(game::Constants::LEVEL_COMPLETED_NOTIFY);
  // About 6 s have passed for this press too, so on its cycle drops would be due at 6.5 and 9.0 s,
  // both inside these four seconds. An empty list shows that the win stopped them.
  EXPECT_TRUE(DropTimes(cycled, 4).empty());
  EXPECT_NEAR(cycled.pressObject->transform().localPosition().y, -50, 1e-3) << "a rise under way still ends up";
}

TEST_F(HazardsTest, AHeavyBodyBreaksTheGlassItFallsInto) {
  struct Case {
    bool instantBreak;
    bool breakFromSharp;
    bool breaks;
  };
  // Glass breaks only in the row where the weight breaks instantly and the pane does not insist on
  // sharp things; each other row fails one of the two conditions.
  const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  std::vector<DestroyingDynamicObjectController*> panes;
  float x = -6;
  for (const Case& c : cases) {
    auto& glass = *Make("glass", {x, 0, 0}).GetComponent<DestroyingDynamicObjectController>();
    panes.push_back(&glass);
    glass.object().GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    glass.breakFromSharp = c.breakFromSharp;
    glass.sensitivity = glass.sensitivity2 = 1e6f;  // only the weight's trigger may break it
    auto& weight = *Make("weight", {x, 1.4f, 0}).GetComponent<game::HeavyBody>();
    weight.instantBreak = c.instantBreak;
    weight.isHeavy = false;  // heavy actors break glass on contact by themselves
    x += 6;
  }
  Step(Frames(0.5));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(panes[i]->_exploded, cases[i].breaks)
        << "instantBreak " << cases[i].instantBreak << ", breakFromSharp " << cases[i].breakFromSharp;
}

TEST_F(HazardsTest, AFallingWeightCrushesTheMonsterItLandsOnWhereAPlainWeightOnlyRestsOnIt) {
  // The plain weight breaks glass and nothing else; the level kind carries a kill area under its base.
  struct Case {
    const char* weight;
    bool crushes;
  };
  const Case cases[] = {{"weight", false}, {"fallingWeight", true}};
  std::vector<MonstrController*> monsters;
  float x = -3;
  for (const Case& c : cases) {
    monsters.push_back(&Monster({x, 0, 0}));
    Make(c.weight, {x, 1.5f, 0});
    x += 6;
  }
  Step(Frames(1.5));
  // A monster that merely carries the weight has no entry in the death log, so its time is -1 and
  // the comparison is false.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(DeathTime(*monsters[i]) >= 0, cases[i].crushes) << cases[i].weight;
}

TEST_F(HazardsTest, AWeightLandingHardOnAnythingButABombSoundsAndRaisesDust) {
  auto& weight = *Make("blade", {0, 0, 0}).GetComponent<game::DamagingAndKillingWithTriggerObject>();
  auto& landing = weight.object().AddComponent<engine::AudioSource>();
  landing.SetClip("sounds/objects/drop_thump1");
  weight.audioSourceO = &landing;
  auto& dust = *Make("clips/pressDust", {0, -0.6f, 0}).GetComponent<game::PressDustController>();
  weight.dustArray = {&dust, nullptr};  // an empty entry is skipped
  engine::SceneObject& bomb = Make("cannonBall", {3, 0, 0});
  engine::SceneObject& plank = Make("plank", {-3, 0, 0});
  Step();
  // The puff must start hidden, or the cases below that expect no dust would prove nothing.
  ASSERT_FALSE(dust.GetMainChild()->object().activeSelf());
  struct Case {
    engine::SceneObject* other;
    float speed;
    bool lands;
  };
  // The bomb is refused at ten times the plank's speed, so what was hit decides there and not how
  // hard. The plank rows bracket the limit: 5 is still too slow, 5.5 is enough. The row that lands
  // has to come last, because the loop stops the sound between cases but does not hide the dust
  // again.
  const Case cases[] = {{&bomb, 50, false}, {&plank, 5, false}, {&plank, 5.5f, true}};
  for (const Case& c : cases) {
    landing.Stop();
    engine::Collision contact;
    contact.collider = c.other->GetComponent<engine::Collider>();
    contact.relativeVelocity = {0, c.speed};
    // Called by hand with a made-up contact, so the speed is exact and nothing has to fall.
    weight.OnCollisionEnter(contact);
    EXPECT_EQ(landing.isPlaying(), c.lands) << c.other->name() << " at " << c.speed;
    EXPECT_EQ(dust.GetMainChild()->object().activeSelf(), c.lands) << c.other->name() << " at " << c.speed;
  }
  Step(Frames(1));
  EXPECT_FALSE(dust.GetMainChild()->object().activeSelf()) << "the puff hides again at its end";
}

TEST_F(HazardsTest, ASawSwishesFromItsSecondPassAsLoudAsTheBladeIsFast) {
  engine::SceneObject& blade = engine().world().CreateObject("saw");
  auto& body = blade.AddComponent<engine::Rigidbody2D>();
  body.SetGravityScale(0);
  auto& edge = blade.AddComponent<engine::CircleCollider2D>();
  engine::SceneObject& other = engine().world().CreateObject("other");
  auto& otherCollider = other.AddComponent<engine::CircleCollider2D>();
  engine::SceneObject& area = engine().world().CreateObject("sawTrigger");
  auto& swish = area.AddComponent<engine::AudioSource>();
  swish.SetClip("sounds/hazards/saw_swish");
  swish.SetVolume(0.8f);
  auto& saw = area.AddComponent<game::SawSoundTrigger>();
  saw.maxSpeed = 4;
  saw.whoNeedToListen = &edge;
  saw.sawSoundTriggerAS = &swish;
  Step();
  struct Case {
    const char* pass;
    engine::Collider* who;
    float speed;
    float volume;  // 0: silent
  };
  // The order matters, since the first row uses up the silent first pass of the edge. Loudness is
  // the source's 0.8 times speed over maxSpeed, capped at 1: 2 / 4 gives 0.4, and 8 / 4 is cut to
  // 1 and gives 0.8. That last row follows one that left the volume at 0.4, so the scale starts
  // from the original volume and not from the current one.
  const Case cases[] = {{"first pass", &edge, 4, 0},
                        {"something else", &otherCollider, 4, 0},
                        {"half of the top speed", &edge, 2, 0.4f},
                        {"twice the top speed", &edge, 8, 0.8f}};
  for (const Case& c : cases) {
    swish.Stop();
    // No step runs between setting the speed and the call, so the trigger reads exactly this
    // value.
    body.SetVelocity({0, c.speed});
    saw.OnTriggerEnter(*c.who);
    EXPECT_EQ(swish.isPlaying(), c.volume > 0) << c.pass;
    if (c.volume > 0) {
      EXPECT_NEAR(swish.volume(), c.volume, 1e-4) << c.pass;
    }
  }
  // Set after the table because it silences every later pass. The blade still moves at 8, the
  // speed that sounded a moment ago, so only the flag can explain the silence.
  game::LevelController::levelController->isSunriseStarted = true;
  swish.Stop();
  saw.OnTriggerEnter(edge);
  EXPECT_FALSE(swish.isPlaying()) << "silent once the level is won";
}

TEST_F(PressTest, TheRamCrushesBoxesBombsAndGlassItReaches) {
  // The victims lie well aside of the ram and the six steps end long before its first drop at 1.5
  // s, so whatever happens to them comes from the direct trigger calls.
  auto& press = *Make("press", {0, 5, 0}).GetComponent<game::PressController>();
  auto& box = *Make("monsterBox", {-6, 0, 0}).GetComponent<game::MonsterBoxController>();
  auto& bomb = *Make("cannonBall", {-3, 0, 0}).GetComponent<game::CannonBallController>();
  auto& glass = *Make("glass", {3, 0, 0}).GetComponent<DestroyingDynamicObjectController>();
  auto& uncrackable = *Make("glass", {6, 0, 0}).GetComponent<DestroyingDynamicObjectController>();
  uncrackable.canCrackFromHit = false;
  Step(6);
  auto* trigger = press.pressObject->GetComponentInChildren<game::PressKillTrigger>();
  ASSERT_NE(trigger, nullptr);
  // The element type is spelled out because the four pointers have different classes and share
  // only the base.
  for (game::BaseActor* victim : std::vector<game::BaseActor*>{&box, &bomb, &glass, &uncrackable})
    trigger->OnTriggerEnter(*victim->object().GetComponent<engine::Collider>());
  EXPECT_TRUE(box._isDead);
  EXPECT_TRUE(bomb._isDying);
  EXPECT_TRUE(glass._exploded);
  EXPECT_FALSE(uncrackable._exploded);
  EXPECT_EQ(uncrackable._currentFrame, 1) << "glass that cannot crack from hits shows one more stage instead";
}

TEST_F(HazardsTest, ABarrelShortOfTemplatesSaysWhichAndStillBlows) {
  // Created before the barrel, so that errors logged while it is made or started are captured too.
  test::LogCapture log;
  auto& barrel = *Make("barrel", {0, 0, 0}).GetComponent<game::BarrelController>();
  // Both shortages are set up before the first step, ahead of the frames in which the barrel makes
  // its pieces and fire.
  barrel.pieces.resize(3);
  barrel.firePrefab = engine::TemplateRef{"noSuchFire"};
  Step(6);
  std::string all;
  for (const std::string& e : log.errors())
    all += e + "\n";
  EXPECT_NE(all.find("3 piece templates, at least 6"), std::string::npos) << all;
  EXPECT_NE(all.find("noSuchFire"), std::string::npos) << all;
  barrel.Explode(nullptr);
  Step(3);
  EXPECT_TRUE(barrel._isDying);
  EXPECT_TRUE(barrel.explosionController->blowing);
  for (const auto& piece : barrel.piecesReady)
    EXPECT_TRUE(piece && piece->object().activeSelf());
}

// Takes the fixture's default where HazardsTest passes true; the same templates then stay idle.
class HazardsOutsideALevelTest : public test::LevelActorsTest {};

TEST_F(HazardsOutsideALevelTest, FiresBarrelsAndPressesDoNothing) {
  auto& fire = *Make("fire", {0, 0, 0}).GetComponent<FireController>();
  auto& barrel = *Make("barrel", {5, 0, 0}).GetComponent<game::BarrelController>();
  auto& press = *Make("press", {-5, 0, 0}).GetComponent<game::PressController>();
  // As many frames as the barrel test allows for making pieces, so the actors had their time to
  // start.
  Step(8);
  barrel.Explode(nullptr);
  press.ButtonPressedMessage();
  // Two seconds reach past 1.5 s, when a press in a level would have begun its first drop by
  // itself.
  Step(Frames(2));
  EXPECT_FALSE(fire._inited);
  EXPECT_FALSE(fire.IsCallPending("_CheckFire"));
  EXPECT_FALSE(barrel._isDying);
  EXPECT_FALSE(press._buttonMessage);
  // Asked without a tween name, so the ram must be neither dropping nor rising.
  EXPECT_FALSE(engine::TweenSystem::Of(engine()).IsTweening(press.pressObject.get()));
}

}  // namespace
