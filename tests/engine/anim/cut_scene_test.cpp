// Cut-scenes on a real headless engine with the engine's layers and a small fixture timeline: the pose of its
// sprites at sample times, the end event (exactly once, re-entrant, per pass when looping), Stop, the two
// clocks under time scale 0, the sound tracks, and broken files that say where and what.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/cut_scene.h"
#include "engine/anim/cut_scene_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/layers.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_harness.h"

using engine::CutScenePlayer;
using engine::SceneObject;

namespace {

// These tests play a two-second timeline frame by frame and check what the player creates, moves
// and removes. Playing adds one child object below the player's object for each sprite and sound
// track, and stopping or finishing takes them away again, so many checks simply count or look up
// children. The Curtain stub counts the method call authored for the end, while a callback set in
// code watches the same moment. The fixture must register the stub before Load, and its player
// accessors work only after Load. The later tests feed broken files to the parser, the scene
// loader and SetClip.
class Curtain : public engine::Component {
 public:
  int closed = 0;
  void Close() { ++closed; }
};

testing_support::HarnessOptions CutSceneOptions() {
  testing_support::HarnessOptions o;
  o.content = GRUMBLENOOK_FIXTURES_DIR "/anim/effects";
  o.registerGameComponents = false;
  return o;
}

// Declaration order matters here: the harness must exist before InstallLayers is given its engine,
// and members are initialised in the order they are declared.
struct Intro {
  testing_support::EngineHarness h{CutSceneOptions()};
  engine::Renderer& renderer = engine::InstallLayers(h.engine());
  SceneObject* screen = nullptr;

  Intro() { h.engine().registry().Register<Curtain>("Curtain").Method("Close", &Curtain::Close); }
  // Fills in screen, on which player, Child and Sound depend. A test that builds its own objects
  // can leave it out, but must then stay away from those accessors.
  void Load() {
    ASSERT_TRUE(h.engine().scenes().LoadNow("intro"));
    screen = h.engine().world().Find("Screen");
    ASSERT_NE(screen, nullptr);
  }
  CutScenePlayer& player() const { return *screen->GetComponent<CutScenePlayer>(); }
  // Looks the curtain up in the world each time, because it is not a child of the screen and so is
  // unaffected by what the player removes.
  int closed() { return h.engine().world().Find("Curtain")->GetComponent<Curtain>()->closed; }
  SceneObject* Child(const char* name) const { return screen->FindChild(name); }
  // The player names its sound objects by track index, such as "sound 0". The result is null when
  // there is no such child, as after a stop.
  engine::AudioSource* Sound(int track) const {
    SceneObject* o = screen->FindChild("sound " + std::to_string(track));
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
  }
};

}  // namespace

TEST(CutScenePlayerTest, TheTimelinePosesItsSpritesByInterpolatedKeysAtSampleTimes) {
  Intro f;
  f.Load();
  ASSERT_TRUE(f.player().isPlaying()) << "plays on awake";
  EXPECT_DOUBLE_EQ(f.player().length(), 2.0);
  // The child objects take their names from the sprite tracks and exist as soon as the cut-scene
  // plays, before any frame is stepped.
  ASSERT_NE(f.Child("Boss"), nullptr);
  ASSERT_NE(f.Child("Moon"), nullptr);
  const auto* boss = f.Child("Boss")->GetComponent<engine::SpriteRenderer>();
  const auto* moon = f.Child("Moon")->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(boss && moon);
  EXPECT_EQ(boss->sortingLayerName(), "Front");
  EXPECT_EQ(boss->sortingOrder(), 3);
  EXPECT_EQ(moon->sortingLayerName(), "Background");

  // Position and alpha ease in (t squared) from 0 to 1 s; scale eases in from 0 to 2 s; rotation is linear
  // from 0.5 s to 1.5 s and holds its first and last values outside that.
  struct Sample {
    int frames;  // since the start
    float x, y, sx, sy, rotation, alpha;
  };
  // At 15 frames t is 0.25 of the first second, squared 0.0625, so x is -4 + 8 * 0.0625 = -3.5 and
  // y is 2 * 0.0625 = 0.125. Scale eases over two seconds, so its fraction is 0.125 squared,
  // 0.015625, added once to x and twice to y. At 60 frames rotation is half way through its
  // second, at 90 of 180 degrees.
  const Sample samples[] = {
      {0, -4, 0, 1, 1, 0, 0},
      {15, -3.5f, 0.125f, 1.015625f, 1.03125f, 0, 0.0625f},
      {30, -2, 0.5f, 1.0625f, 1.125f, 0, 0.25f},
      {60, 4, 2, 1.25f, 1.5f, 90, 1},
      {90, 4, 2, 1.5625f, 2.125f, 180, 1},
  };
  int stepped = 0;
  for (const Sample& s : samples) {
    // The table holds frames since the start, so only the difference is stepped. The first sample
    // steps zero frames and checks the pose that was set when playing began.
    f.h.Step(s.frames - stepped);
    stepped = s.frames;
    SCOPED_TRACE("after " + std::to_string(s.frames) + " frames");
    EXPECT_NEAR(f.player().time(), s.frames / 60.0, 1e-5);
    const engine::Transform& t = boss->transform();
    EXPECT_NEAR(t.localPosition().x, s.x, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, s.y, 1e-4f);
    EXPECT_NEAR(t.localScale().x, s.sx, 1e-4f);
    EXPECT_NEAR(t.localScale().y, s.sy, 1e-4f);
    EXPECT_NEAR(t.localRotation(), s.rotation, 1e-3f);
    EXPECT_NEAR(boss->color().a, s.alpha, 1e-4f);
    EXPECT_NEAR(boss->color().r, 1, 1e-6f) << "the track's colour, its alpha times the key's";
    EXPECT_NEAR(boss->color().g, 0, 1e-6f);
    // A track without keys rests at the defaults.
    EXPECT_EQ(moon->transform().localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(moon->transform().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(moon->color().a, 1);
  }

  // The pose is in the player's frame: moving the player moves the whole picture.
  f.screen->transform().SetLocalPosition({10, 0, 0});
  // The player applies the offset with this frame. Boss is past its last position key and holds x
  // 4, so its world x is 10 + 4 = 14.
  f.h.Step();
  EXPECT_NEAR(boss->transform().position().x, 14, 1e-4f);
  bool drawn = false;
  // The draw list is matched to the object by its sequence number. Sorting layer 2 is the number
  // behind "Front", which the sprite's layer name was checked against above.
  for (const auto& item : f.renderer.drawList().items())
    drawn = drawn || (item.key.sequence == boss->object().sequence() && item.key.sortingLayer == 2 &&
                      item.key.sortingOrder == 3);
  EXPECT_TRUE(drawn) << "the sprite reaches the renderer at its layer and order";
}

TEST(CutScenePlayerTest, TheEndEventFiresOnceAtTheLengthAndLeavesNothingBehind) {
  Intro f;
  f.Load();
  int ended = 0;
  bool playingInsideTheEvent = true;
  // Reads the player's state from inside the callback, since checking after the step could not
  // show whether the player had finished before or after it called.
  f.player().endReached = [&] {
    ++ended;
    playingInsideTheEvent = f.player().isPlaying();
  };
  // 119 frames are about 1.983 s, one frame short of the two-second length.
  f.h.Step(119);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(f.closed(), 0);
  EXPECT_TRUE(f.player().isPlaying());
  f.h.Step();
  EXPECT_EQ(ended, 1) << "at 2 s exactly: frame 120";
  EXPECT_EQ(f.closed(), 1) << "the authored call too";
  EXPECT_FALSE(playingInsideTheEvent) << "the player has finished when its event runs";
  EXPECT_FALSE(f.player().isPlaying());
  // The time stays at the length after the end and is not reset to 0, in contrast to Stop.
  EXPECT_DOUBLE_EQ(f.player().time(), 2.0);
  EXPECT_EQ(f.screen->childCount(), 0u) << "its sprites and sounds are gone";
  // More than one further length goes by, so an end event that fired again on a finished player
  // would be counted.
  f.h.Step(200);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(f.closed(), 1);

  // The event may start the cut-scene again: it plays a full second time and ends once more.
  f.player().endReached = [&] {
    // The counter already stands at 1 from the first run, so this restarts the player at the
    // second end only. The third end leaves it finished, and the test does not loop for ever.
    if (++ended == 2) f.player().Play();
  };
  f.player().Play();
  // Counted straight after Play with no frame in between, so the children are created by the call
  // itself.
  EXPECT_EQ(f.screen->childCount(), 4u) << "two sprites and two sounds again";
  f.h.Step(120);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(f.player().isPlaying()) << "restarted from inside its own event";
  EXPECT_NE(f.Child("Boss"), nullptr);
  // The restarted run needs its own full 120 frames. If the frame that restarted it also advanced
  // it, the third end would come one frame early, within these 119.
  f.h.Step(119);
  EXPECT_EQ(ended, 2);
  f.h.Step();
  EXPECT_EQ(ended, 3);
  // The authored call is made at each of the three ends, including the one whose callback started
  // the player again.
  EXPECT_EQ(f.closed(), 3);
  EXPECT_FALSE(f.player().isPlaying());
}

TEST(CutScenePlayerTest, ALoopingPlayerFiresAtEachPassAndKeepsItsSprites) {
  Intro f;
  f.Load();
  // Set while the cut-scene is already playing, so the player must look at the flag when it
  // reaches the end and not just when it starts.
  f.player().loop = true;
  const SceneObject* boss = f.Child("Boss");
  f.h.Step(120);
  EXPECT_EQ(f.closed(), 1);
  EXPECT_TRUE(f.player().isPlaying());
  // Comparing pointers shows that the object was kept. A player that removed and rebuilt its
  // children would pass the pose check too.
  EXPECT_EQ(f.Child("Boss"), boss) << "the same sprite object goes on";
  EXPECT_NEAR(f.player().time(), 0, 1e-5);
  EXPECT_NEAR(boss->transform().localPosition().x, -4, 1e-4f) << "back at the first pose";
  ASSERT_NE(f.Sound(1), nullptr);
  EXPECT_TRUE(f.Sound(1)->isPlaying()) << "the track at time 0 starts over with the pass";
  // The limit is a little over one frame of 0.0167 s, so a sound that simply ran on from the
  // previous pass would be too far along.
  EXPECT_LT(f.Sound(1)->time(), 0.02);
  f.h.Step(30);
  EXPECT_TRUE(f.Sound(0)->isPlaying()) << "the half-second sound starts again in the new pass";
  // With the 30 frames before it this makes 120, the end of the second pass.
  f.h.Step(90);
  EXPECT_EQ(f.closed(), 2);
}

TEST(CutScenePlayerTest, ACutSceneStartedDuringAFrameTakesItsFirstStepInTheNext) {
  // Started by a component that updates before the player in the same frame: without care the player would
  // advance in that very frame, and the same cut-scene would run a frame ahead or not depending on who
  // started it.
  struct Starter : engine::Component {
    // The starter gets its target from the test after both objects have had a first frame, so that
    // the start falls in a known frame.
    engine::Ref<CutScenePlayer> player;
    void Update() override {
      player.With([](CutScenePlayer& p) { p.Play(); });
      // Clearing the reference makes this a single start. Otherwise Play would be called again in
      // the next frame, the one that must show the first step.
      player = nullptr;
    }
  };
  Intro f;
  // The test depends on the starter being updated before the player, so Early is created before
  // Late. Swapping them would put Play after the player's own update, and the case would no longer
  // be covered.
  auto& starter = f.h.engine().world().CreateObject("Early").AddComponent<Starter>();
  auto& player = f.h.engine().world().CreateObject("Late").AddComponent<CutScenePlayer>();
  player.SetClip("cutscenes/intro");
  f.h.Step();  // Start runs for both; nothing plays yet
  starter.player = &player;
  // Play is called during this frame, ahead of the player's update, which must then leave the time
  // at 0.
  f.h.Step();
  ASSERT_TRUE(player.isPlaying());
  EXPECT_EQ(player.time(), 0) << "the frame it started in shows time 0";
  f.h.Step();
  EXPECT_NEAR(player.time(), 1 / 60.0, 1e-6);
}

TEST(CutScenePlayerTest, StopRemovesItsSpritesAndSoundsAtOnceWithoutTheEndEvent) {
  Intro f;
  f.Load();
  f.h.Step(10);
  // Taken while both sprites are drawn. The later check compares against this size, so other items
  // in the list do not matter.
  const size_t withCutScene = f.renderer.drawList().size();
  // A Ref can be asked whether its object still exists, while a raw pointer to a destroyed object
  // could not be tested.
  const engine::Ref<SceneObject> boss = f.Child("Boss");
  f.player().Stop();
  EXPECT_FALSE(f.player().isPlaying());
  EXPECT_DOUBLE_EQ(f.player().time(), 0);
  EXPECT_EQ(f.screen->childCount(), 0u);
  EXPECT_FALSE(boss) << "destroyed, not just hidden";
  // The draw list belongs to the last frame, so one more has to run before the removed sprites can
  // be absent from it.
  f.h.Step();
  EXPECT_EQ(f.renderer.drawList().size(), withCutScene - 2) << "neither sprite is drawn";
  f.h.Step(200);
  EXPECT_EQ(f.closed(), 0) << "a stopped cut-scene never reaches its end";

  f.player().Play();
  f.h.Step(5);
  EXPECT_NEAR(f.player().time(), 5 / 60.0, 1e-6) << "Play after Stop starts from the beginning";
}

// Each clock gets a fresh engine and goes through the same steps, so the differences come from the
// clock setting alone.
TEST(CutScenePlayerTest, RealTimeRunsThroughAPauseOfTheGameAndGameTimeHolds) {
  struct Case {
    engine::CutSceneClock clock;
    double timeAfterPause;
    bool soundHeld;
  };
  // The test runs 10 frames, then 30 with the time scale at 0. Real time counts all 40, game time
  // just the first 10.
  for (const Case& c : {Case{engine::CutSceneClock::RealTime, 40 / 60.0, false},
                        Case{engine::CutSceneClock::GameTime, 10 / 60.0, true}}) {
    SCOPED_TRACE(c.clock == engine::CutSceneClock::RealTime ? "real time" : "game time");
    Intro f;
    f.Load();
    // Changed after playing has begun, so the clock must take effect on a running cut-scene.
    f.player().clock = c.clock;
    f.h.Step(10);
    f.h.engine().time().timeScale = 0;
    f.h.Step(30);
    EXPECT_NEAR(f.player().time(), c.timeAfterPause, 1e-5);
    engine::AudioSource* sound = f.Sound(1);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->isPaused(), c.soundHeld) << "the sound keeps with the pictures";
    f.h.engine().time().timeScale = 1;
    // One frame at normal scale is enough to lift the hold on the sound in the game-time case. In
    // the real-time case it was not held at all.
    f.h.Step();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(sound->isPaused());

    // Pause and Resume hold the player on either clock.
    const double at = f.player().time();
    f.player().Pause();
    EXPECT_TRUE(f.player().isPaused());
    // Checked with no frame between, so Pause acts on the sounds itself and does not leave them to
    // the next update.
    EXPECT_TRUE(sound->isPaused());
    f.h.Step(20);
    // The times must be exactly equal, because nothing may be added while paused. The next check
    // allows a small error for the one added frame.
    EXPECT_DOUBLE_EQ(f.player().time(), at);
    f.player().Play();  // a paused player resumes
    EXPECT_FALSE(f.player().isPaused());
    f.h.Step();
    EXPECT_NEAR(f.player().time(), at + 1 / 60.0, 1e-6);
  }
}

TEST(CutScenePlayerTest, SoundTracksStartAtTheirTimesAndCanBeMuted) {
  Intro f;
  f.Load();
  // Both sound objects exist from the start, although the first track is not due for half a
  // second. This is what lets a test mute it before it is heard.
  ASSERT_NE(f.Sound(0), nullptr);
  ASSERT_NE(f.Sound(1), nullptr);
  EXPECT_TRUE(f.Sound(1)->isPlaying()) << "the track at time 0 starts with the picture";
  EXPECT_EQ(f.Sound(1)->outputGroup(), engine::AudioGroup::GameSounds);
  EXPECT_FLOAT_EQ(f.Sound(1)->volume(), 0.5f);
  EXPECT_EQ(f.Sound(0)->outputGroup(), engine::AudioGroup::Music) << "cut-scene sound is music unless told";
  // Returns whether the track index exists, so the call for index 2 fails on a cut-scene with two
  // sounds.
  EXPECT_TRUE(f.player().SetAudioMute(0, true));
  EXPECT_FALSE(f.player().SetAudioMute(2, true)) << "no third track";
  EXPECT_TRUE(f.Sound(0)->mute());
  // Frame 29 is 0.483 s, just before the start of track 0, and frame 30 is the half second.
  f.h.Step(29);
  EXPECT_FALSE(f.Sound(0)->isPlaying());
  f.h.Step();
  EXPECT_TRUE(f.Sound(0)->isPlaying()) << "at 0.5 s";
  // The sound begins at its own start, not at a position taken from the cut-scene's clock.
  EXPECT_LT(f.Sound(0)->time(), 1e-3);

  // A mute outlasts the play it was set in.
  f.player().Stop();
  // Stop destroyed the sound objects and this creates new ones, so the mute must be kept by the
  // player and passed on to them.
  f.player().Play();
  EXPECT_TRUE(f.player().audioMute(0));
  EXPECT_TRUE(f.Sound(0)->mute());
  EXPECT_FALSE(f.Sound(1)->mute());
}

TEST(CutSceneTest, BrokenFilesNameTheFileThePlaceAndWhatIsWrong) {
  Intro f;  // an engine for sprites, sorting layers and sounds
  struct Case {
    const char* text;
    const char* expected;
  };
  // The rows go from the whole file down to tracks, keys and sounds. A message carries the
  // sprite's name where one is known, so the row without a name has only the index. The sound row
  // tests a boundary: time 2 in a file of length 2 is refused, because a sound must start before
  // the end.
  const Case cases[] = {
      {"{", "c.json: line 1, column 1: not valid JSON"},
      {R"({"sprites": []})", "c.json: a cut-scene needs a \"length\" in seconds"},
      {R"({"length": 0})", "c.json: \"length\" must be above 0 seconds"},
      {R"({"length": 2, "frames": 40})", "c.json: unknown key \"frames\" (known: length, sprites, sounds)"},
      {R"({"length": 2, "sprites": [{"name": "Boss"}]})",
       "c.json: sprites[0] (sprite 'Boss'): a sprite track needs a \"sprite\""},
      {R"({"length": 2, "sprites": [{"sprite": "art/dot.png"}]})",
       "c.json: sprites[0]: a sprite track needs a \"name\""},
      {R"({"length": 2, "sprites": [{"name": "A", "sprite": "art/dot.png"}, {"name": "A", "sprite": "art/dot.png"}]})",
       "c.json: sprites[1] (sprite 'A'): a second sprite track named \"A\""},
      {R"({"length": 2, "sprites": [{"name": "Boss", "sprite": {"texture": "art/dot.png", "rect": [0, 0, 9, 9]}}]})",
       "c.json: sprites[0].sprite (sprite 'Boss'): \"rect\" goes beyond the 4x4 texels of \"art/dot.png\""},
      {R"({"length": 2, "sprites": [{"name": "Boss", "sprite": "art/dot.png", "sortingLayer": "Sky"}]})",
       "c.json: sprites[0] (sprite 'Boss'): unknown sorting layer \"Sky\""},
      {R"({"length": 2, "sprites": [{"name": "Boss", "sprite": "art/dot.png", "keys": [{"time": 1, "alpha": 1}, {"time": 0.5, "alpha": 0}]}]})",
       "c.json: sprites[0].keys[1] (sprite 'Boss'): \"time\" is earlier than the key before it"},
      {R"({"length": 2, "sprites": [{"name": "Boss", "sprite": "art/dot.png", "keys": [{"time": 3, "alpha": 1}]}]})",
       "c.json: sprites[0].keys[0] (sprite 'Boss'): \"time\" is after the cut-scene's length"},
      {R"({"length": 2, "sprites": [{"name": "Boss", "sprite": "art/dot.png", "keys": [{"time": 0}]}]})",
       "c.json: sprites[0].keys[0] (sprite 'Boss'): a key sets none of position, scale, rotation, alpha"},
      {R"({"length": 2, "sprites": [{"name": "Boss", "sprite": "art/dot.png", "keys": [{"time": 0, "position": [1]}]}]})",
       "c.json: sprites[0].keys[0] (sprite 'Boss'): \"position\" must be [x, y]"},
      {R"({"length": 2, "sprites": [{"name": "Boss", "sprite": "art/dot.png", "keys": [{"time": 0, "alpha": 2}]}]})",
       "c.json: sprites[0].keys[0] (sprite 'Boss'): \"alpha\" must be in 0..1"},
      {R"({"length": 2, "sprites": [{"name": "Boss", "sprite": "art/dot.png", "keys": [{"time": 0, "alpha": 0, "ease": "wobbly"}]}]})",
       "c.json: sprites[0].keys[0] (sprite 'Boss'): unknown ease \"wobbly\""},
      {R"({"length": 2, "sounds": [{"clip": "sounds/nothing"}]})", "c.json: sounds[0]: no sound \"sounds/nothing\""},
      {R"({"length": 2, "sounds": [{"clip": "sounds/chime", "time": 2}]})",
       "c.json: sounds[0]: \"time\" must be at least 0 and before the cut-scene's length"},
      {R"({"length": 2, "sounds": [{"clip": "sounds/chime", "group": "Loud"}]})",
       "c.json: sounds[0].group: unknown value \"Loud\" (known: Music, GameSounds, UISounds)"},
      {R"({"length": 2, "sounds": [{"clip": "sounds/chime", "pitch": 2}]})",
       "c.json: sounds[0]: unknown key \"pitch\""},
  };
  for (const Case& c : cases) {
    try {
      engine::CutScene::Parse(c.text, "c.json");
      // A text that parses is recorded as a failure, and the loop goes on to the next row.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }

  // Through a scene: the scene's object, component and field, then the cut-scene file's own place.
  std::string error = "no error";
  // The initial text is what the searches below run on if nothing is thrown, so a scene that is
  // wrongly accepted fails them.
  try {
    f.h.engine().loader().CheckScene("scenes/broken_intro.json");
  } catch (const engine::ContentError& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("scenes/broken_intro.json: object 'Screen', component 'CutScenePlayer', field 'clip'"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("cutscenes/broken.json: sprites[0].keys[1] (sprite 'Boss'): unknown ease \"wobbly\""),
            std::string::npos)
      << error;
  EXPECT_FALSE(f.h.engine().scenes().LoadNow("broken_intro")) << "refused, and no crash";

  // And from code, which gets the same error and a player without a clip.
  f.Load();
  // The intro is playing when this call is made. It throws, yet the old cut-scene does not survive
  // it, as the child count below shows.
  EXPECT_THROW(f.player().SetClip("cutscenes/broken"), engine::ContentError);
  try {
    f.player().SetClip("cutscenes/none");
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("cutscenes/none: no such cut-scene file"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(f.player().isPlaying());
  EXPECT_EQ(f.screen->childCount(), 0u) << "what played was stopped";
  // With no clip the call returns normally and does not throw, so a caller must look at isPlaying
  // to learn whether anything started.
  f.player().Play();  // logged, nothing happens
  EXPECT_FALSE(f.player().isPlaying());
}
