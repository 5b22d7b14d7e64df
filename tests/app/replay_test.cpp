// Every room level ships with a recorded input that wins it: each is played headless by the real binary on a
// fresh data folder, as a player would start the level directly, and must end won with the medal.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/engine_harness.h"
#include "tests/support/game_binary.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Every level scene of the content folder ("R-L.json"), in room and level order.
std::vector<std::string> LevelScenes() {
  const std::regex levelName(R"((\d+)-(\d+)\.json)");
  std::vector<std::pair<std::pair<int, int>, std::string>> found;
  for (const auto& entry : fs::directory_iterator(fs::path(GRUMBLENOOK_CONTENT_DIR) / "scenes")) {
    const std::string file = entry.path().filename().string();
    std::smatch m;
    if (std::regex_match(file, m, levelName))
      found.push_back({{std::stoi(m[1]), std::stoi(m[2])}, file.substr(0, file.size() - 5)});
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [order, name] : found)
    names.push_back(name);
  return names;
}

// The object kinds a level scene places: every template it names, at any depth.
void CollectKinds(const nlohmann::json& node, std::set<std::string>& kinds) {
  if (node.is_object()) {
    if (auto t = node.find("template"); t != node.end() && t->is_string()) kinds.insert(t->get<std::string>());
    for (const auto& [key, value] : node.items())
      CollectKinds(value, kinds);
  } else if (node.is_array()) {
    for (const auto& value : node)
      CollectKinds(value, kinds);
  }
}

// The fewest levels, picked greedily in level order, that together place every kind of object any level places.
// Under the sanitizers a replay costs seconds, and they look for faults in code, which a kind's code shows in one
// level as well as in all of them; the release run still plays every recording.
std::vector<std::string> LevelsCoveringEveryKind(const std::vector<std::string>& levels) {
  std::vector<std::set<std::string>> kinds;
  std::set<std::string> missing;
  for (const std::string& level : levels) {
    std::ifstream in(fs::path(GRUMBLENOOK_CONTENT_DIR) / "scenes" / (level + ".json"));
    kinds.emplace_back();
    CollectKinds(nlohmann::json::parse(in, nullptr, false), kinds.back());
    missing.insert(kinds.back().begin(), kinds.back().end());
  }
  std::vector<std::string> picked;
  while (!missing.empty()) {
    size_t best = 0, bestNew = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
      const auto fresh = static_cast<size_t>(std::count_if(
          kinds[i].begin(), kinds[i].end(), [&](const std::string& k) { return missing.count(k) > 0; }));
      if (fresh > bestNew) best = i, bestNew = fresh;
    }
    picked.push_back(levels[best]);
    for (const std::string& k : kinds[best])
      missing.erase(k);
  }
  std::sort(picked.begin(), picked.end(), [&](const std::string& a, const std::string& b) {
    return std::find(levels.begin(), levels.end(), a) < std::find(levels.begin(), levels.end(), b);
  });
  return picked;
}

std::vector<std::string> LevelsToReplay() {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool sanitized = true;
#else
  constexpr bool sanitized = false;
#endif
  return sanitized ? LevelsCoveringEveryKind(LevelScenes()) : LevelScenes();
}

class ReplayTest : public ::testing::TestWithParam<std::string> {};

// The recording is the proof of the level's medal: it must win with no more bombs than the medal allows, and the
// store must hold the medal (state 5). A change in the physics or the content that breaks a proof shows here.
TEST_P(ReplayTest, TheRecordedShotsWinTheLevelWithItsMedal) {
  const std::string& scene = GetParam();
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path script = fs::path(GRUMBLENOOK_CONTENT_DIR) / "replays" / (scene + ".json");
  ASSERT_TRUE(fs::exists(script)) << "every level ships with a recording that wins it: " << script;
  const auto run = testing_support::RunGame(dir.path(), {"--headless", "--debug", "--data-dir", data.string(),
                                                         "--scene", scene, "--input", script.string(), "--summary"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json summary = testing_support::Summary(run);
  EXPECT_EQ(summary.value("won", false), true) << summary.dump();
  EXPECT_EQ(summary.value("monstersLeft", -1), 0) << summary.dump();
  const int medal = summary["thresholds"].value("bombsMedal", -1);
  EXPECT_LE(summary.value("bombsFired", 1000), medal) << summary.dump();
  const nlohmann::json prefs = testing_support::Prefs(dir.path(), data);
  EXPECT_EQ(prefs.value("c" + scene, -1), 5) << "the medal";
  const size_t dash = scene.find('-');
  const std::string next = scene.substr(0, dash + 1) + std::to_string(std::stoi(scene.substr(dash + 1)) + 1);
  if (fs::exists(fs::path(GRUMBLENOOK_CONTENT_DIR) / "scenes" / (next + ".json"))) {
    EXPECT_GE(prefs.value("c" + next, -1), 1) << "the next level opens";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayTest, ::testing::ValuesIn(LevelsToReplay()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = "Level" + param.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
