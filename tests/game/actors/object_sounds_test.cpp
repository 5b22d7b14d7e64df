// The sounds of the level's objects, on the game's own templates with real physics: nothing is heard until
// something happens to an object, and bodies that land are heard, louder the harder they land, and fall silent
// once they rest.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/drop_sound_controller.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

class ObjectSoundsTest : public test::LevelActorsTest {
 protected:
  ObjectSoundsTest() : LevelActorsTest(true) {}

  std::vector<const engine::AudioSource*> Playing() {
    std::vector<const engine::AudioSource*> playing;
    for (const engine::AudioSource* s : engine().world().FindObjectsOfType<engine::AudioSource>(true)) {
      if (s->isPlaying()) playing.push_back(s);
    }
    return playing;
  }
};

TEST_F(ObjectSoundsTest, NoObjectIsHeardBeforeSomethingHappensToIt) {
  // A lying bomb hissing from the start, a button clicking or a saw whirring with nothing pressed or swallowed: a
  // source that plays when it wakes holds a sound that only its controller may start. The level's own loops start
  // with the level itself, so its controller is not an object of this kind, nor is the meteor shower, whose roar is
  // part of the level's air from its first frame.
  const std::filesystem::path templates = std::filesystem::path(GRUMBLENOOK_CONTENT_DIR) / "templates";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(templates)) {
    if (entry.path().extension() == ".json" && entry.path().stem() != "levelController" &&
        entry.path().stem() != "meteors")
      names.push_back(entry.path().stem().string());
  }
  ASSERT_FALSE(names.empty());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Some kinds remove themselves once started (a trigger with nothing to call), so the object is held weakly.
    const engine::Ref<engine::SceneObject> o = &Make(name, {0, 20, 0});
    Step(Frames(1.0));
    for (const engine::AudioSource* s : Playing())
      ADD_FAILURE() << s->object().name() << " plays " << (s->clip() ? s->clip()->name() : "?");
    if (engine::SceneObject* still = o.get()) engine().Destroy(still);
    Step();
  }
}

TEST_F(ObjectSoundsTest, ABodyIsHeardLandingLouderTheHarderAndThenRests) {
  struct Case {
    std::string templateName, source, sound;
    float lift;  // from its centre to its bottom
  };
  const std::vector<Case> cases = {
      {"cannonBall", "bounce", "sounds/cannon/bounce1", 0.2f},
      {"redBomb", "bounce", "sounds/cannon/bounce2", 0.2f},
      {"plank", "drop", "sounds/objects/plank_land", 0.1f},
      {"beam", "drop", "sounds/objects/plank_land", 0.15f},
      {"crate", "drop", "sounds/objects/crate_land", 0.4f},
      {"barrel", "drop", "sounds/objects/drop_thump1", 0.47f},
      {"weight", "drop", "sounds/objects/drop_thump1", 0.4f},
  };
  struct Heard {
    bool playing = false;
    std::string source, sound;
    float volume = 0;
  };
  Ground(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    float x = -12;
    std::vector<engine::SceneObject*> made;
    // A body 0.1 above the ground moving down at `speed` without gravity lands at that speed.
    auto land = [&](float speed) {
      engine::SceneObject& o = Make(c.templateName, {x += 4, c.lift + 0.1f, 0});
      made.push_back(&o);
      auto* drop = o.GetComponent<game::DropSoundController>();
      Heard heard;
      EXPECT_NE(drop, nullptr);
      if (!drop) return heard;
      drop->preventArrangeSound = false;
      auto* body = o.GetComponent<engine::Rigidbody2D>();
      body->SetGravityScale(0);
      Step(Frames(0.3));
      body->SetVelocity({0, -speed});
      Step(Frames(0.1 / speed) + 3);
      if (const engine::AudioSource* s = drop->dropAS.get())
        heard = {s->isPlaying(), s->object().name(), s->clip() ? s->clip()->name() : "", s->volume()};
      return heard;
    };
    const Heard soft = land(3), hard = land(9), slow = land(0.5f);
    for (const Heard& h : {soft, hard}) {
      EXPECT_TRUE(h.playing);
      EXPECT_EQ(h.source, c.source);
      EXPECT_EQ(h.sound, c.sound);
    }
    EXPECT_GT(hard.volume, soft.volume * 2);
    EXPECT_FALSE(slow.playing) << "a touch slower than the lowest landing speed is not heard";

    // Dropped under gravity from a metre up, it bounces or not, and is quiet from the moment it lies still.
    engine::SceneObject& fallen = Make(c.templateName, {x += 4, c.lift + 1.0f, 0});
    made.push_back(&fallen);
    auto* drop = fallen.GetComponent<game::DropSoundController>();
    drop->preventArrangeSound = false;
    Step();
    fallen.GetComponent<engine::Rigidbody2D>()->WakeUp();  // a bomb lies asleep until something moves it
    const engine::AudioSource* source = drop->dropAS.get();
    uint64_t serial = source->playSerial();
    int plays = 0, lastPlay = 0;
    for (int frame = 1; frame <= Frames(3.0); ++frame) {
      Step();
      if (source->playSerial() == serial) continue;
      serial = source->playSerial();
      ++plays;
      lastPlay = frame;
    }
    EXPECT_GE(plays, 1);
    EXPECT_LE(plays, 4) << "a few bounces, no buzz";
    EXPECT_LT(lastPlay, Frames(1.5)) << "a body at rest makes no sound";
    for (engine::SceneObject* o : made)
      engine().Destroy(o);
    Step();
  }
}

TEST_F(ObjectSoundsTest, ABodyRollingOrSlidingOverARowOfBlocksIsQuiet) {
  // Every block of the row is a collider of its own, so each seam begins a new contact at the body's full speed.
  for (int i = -10; i < 10; ++i) {
    engine::SceneObject& block = engine().world().CreateObject("block");
    block.transform().SetPosition({i + 0.5f, -0.5f, 0});
    block.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
  }
  for (const char* name : {"cannonBall", "crate", "plank", "monster1"}) {
    SCOPED_TRACE(name);
    engine::SceneObject& o = Make(name, {-8, 0.5f, 0});
    auto* drop = o.GetComponent<game::DropSoundController>();
    ASSERT_NE(drop, nullptr);
    drop->preventArrangeSound = false;
    auto* body = o.GetComponent<engine::Rigidbody2D>();
    Step();
    body->WakeUp();
    Step(Frames(1.0));  // landed and settled
    engine::AudioSource& source = *drop->dropAS.get();
    // Driven along against its friction; a seam may just tick, far under the source's own volume.
    float loudest = 0;
    for (int frame = 0; frame < Frames(2.0); ++frame) {
      body->SetVelocity({4, body->velocity().y});
      const uint64_t serial = source.playSerial();
      Step();
      if (source.playSerial() != serial) loudest = std::max(loudest, source.volume());
    }
    EXPECT_GT(o.transform().position().x, -2.0f) << "it went across several seams";
    EXPECT_LT(loudest, 0.1f * drop->maximumVolume);
    engine().Destroy(&o);
    Step();
  }
}

}  // namespace
