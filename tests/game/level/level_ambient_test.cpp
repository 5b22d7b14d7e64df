// The ambient loop of a level: each ambientType plays its own loop, the one the game's level controller template
// names for it, and that loop is a sound the engine decodes.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_loader.h"
#include "game/level/level_controller.h"
#include "tests/game/level/level_scene_fixture.h"

namespace {

using game::AmbientType;
using level_test::LevelRun;
using level_test::LevelSpec;

const char* const kClipFields[] = {"night_1_ambient_clip", "night_2_ambient_clip", "wind_ambient_clip",
                                   "rain_ambient_clip", "volcano_ambient_clip"};

// The clip the game's "levelController" template gives each ambient type, in the type's order.
std::map<AmbientType, std::string> TemplateClips() {
  testing_support::EngineHarness harness;
  engine::SceneObject& made = harness.engine().loader().BuildTemplate("levelController");
  const game::LevelController* level = made.GetComponent<game::LevelController>();
  std::map<AmbientType, std::string> clips;
  if (level) {
    const engine::AssetPath* paths[] = {&level->night_1_ambient_clip, &level->night_2_ambient_clip,
                                        &level->wind_ambient_clip, &level->rain_ambient_clip,
                                        &level->volcano_ambient_clip};
    for (const auto& [name, type] : engine::EnumNames<AmbientType>::values)
      clips[type] = paths[static_cast<int>(type)]->path;
  }
  harness.engine().world().Destroy(made);
  harness.engine().world().FlushDestroyed();
  return clips;
}

TEST(LevelAmbientTest, EachAmbientTypePlaysItsOwnLoop) {
  const std::map<AmbientType, std::string> clips = TemplateClips();
  ASSERT_EQ(clips.size(), engine::EnumNames<AmbientType>::values.size());
  std::set<std::string> distinct;
  for (const auto& [type, clip] : clips)
    distinct.insert(clip);
  EXPECT_EQ(distinct.size(), clips.size()) << "every type has a loop of its own";

  // The fixture's level names the NIGHT_1 loop itself; a file may not name a field twice.
  std::string clipFields;
  for (const auto& [name, type] : engine::EnumNames<AmbientType>::values)
    if (type != AmbientType::NIGHT_1)
      clipFields += ", \"" + std::string(kClipFields[static_cast<int>(type)]) + "\": \"" + clips.at(type) + "\"";
  for (const auto& [name, type] : engine::EnumNames<AmbientType>::values) {
    SCOPED_TRACE(std::string(name));
    LevelSpec spec;
    spec.controllerFields = "\"ambientType\": \"" + std::string(name) + "\"" + clipFields;
    LevelRun run({{"1-1", spec}}, "1-1");
    ASSERT_TRUE(run.started());
    const engine::AudioSource* ambient = run.Find("Ambient")->GetComponent<engine::AudioSource>();
    ASSERT_NE(ambient->clip(), nullptr);
    EXPECT_EQ(ambient->clip()->name(), clips.at(type));
    EXPECT_TRUE(ambient->clip()->error().empty()) << ambient->clip()->error();
    EXPECT_FALSE(ambient->clip()->empty());
    EXPECT_TRUE(ambient->isPlaying());
    EXPECT_TRUE(ambient->loop());
  }
}

}  // namespace
