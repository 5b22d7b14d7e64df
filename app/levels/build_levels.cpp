/*
 * Turns a content folder's project.json into a sorted list of levels, and reads scene files for
 * the templates they place. BuildLevels keeps the scenes whose names parse as two whole numbers;
 * FindLevel and LevelNames work on the list it returns, for lookup and for messages.
 * PlacedTemplates stands apart: it parses one scene file and lets CollectTemplates walk its object
 * tree.
 */
#include "app/levels/build_levels.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/project.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what rejects "4b";
  // "-1" parses but fails the sign test.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

void CollectTemplates(const nlohmann::json& object, std::set<std::string>& out) {
  if (!object.is_object()) return;
  if (auto t = object.find("template"); t != object.end() && t->is_string()) out.insert(t->get<std::string>());
  if (auto children = object.find("children"); children != object.end() && children->is_array())
    for (const nlohmann::json& child : *children)
      CollectTemplates(child, out);
}

}  // namespace

std::vector<LevelScene> BuildLevels(const fs::path& contentDir) {
  const engine::Project project = engine::Project::Load(contentDir / "project.json");
  std::vector<LevelScene> out;
  for (const engine::SceneEntry& scene : project.scenes()) {
    const size_t dash = scene.name.find('-');
    if (dash == std::string::npos) continue;
    // Splits at the first dash: "1-4-2" leaves "4-2" as the number, which does not parse, so the
    // scene is skipped.
    const auto room = WholeNumber(std::string_view(scene.name).substr(0, dash));
    const auto number = WholeNumber(std::string_view(scene.name).substr(dash + 1));
    if (!room || !number) continue;
    out.push_back({scene.name, *room, *number, contentDir / scene.file});
  }
  // Compares numbers, not text, so 1-2 comes before 1-12.
  std::stable_sort(out.begin(), out.end(), [](const LevelScene& a, const LevelScene& b) {
    return a.room != b.room ? a.room < b.room : a.number < b.number;
  });
  return out;
}

// The result points into the caller's vector: it is valid only while that vector lives unchanged.
const LevelScene* FindLevel(const std::vector<LevelScene>& levels, const std::string& name) {
  auto it = std::find_if(levels.begin(), levels.end(), [&](const LevelScene& l) { return l.name == name; });
  return it == levels.end() ? nullptr : &*it;
}

std::string LevelNames(const std::vector<LevelScene>& levels) {
  std::string out;
  for (const LevelScene& l : levels)
    out += (out.empty() ? "" : ", ") + l.name;
  return out.empty() ? "none" : out;
}

std::vector<std::string> PlacedTemplates(const fs::path& sceneFile) {
  std::ifstream in(sceneFile);
  if (!in) throw engine::ContentError(sceneFile.string() + ": cannot be read");
  // With exceptions off, a syntax error gives a discarded value, so bad JSON and a wrong shape end
  // in the same error.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw engine::ContentError(sceneFile.string() + ": not a scene (a JSON object with an \"objects\" list)");
  std::set<std::string> found;
  for (const nlohmann::json& object : doc["objects"])
    CollectTemplates(object, found);
  return {found.begin(), found.end()};
}

}  // namespace levels
