/*
 * Turns the project file into tag, layer and scene lists, and answers lookups on them by linear
 * search. Load validates the lists first, then builds the project and gives it the whole parsed
 * document for settings(). A lookup that finds nothing reports it through its return value instead
 * of throwing.
 */
#include "engine/core/project.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/io/json_reader.h"

namespace engine {

namespace {
// A missing key gives an empty list, the same as an empty array; Load decides for each list
// whether that is an error or gets a default.
std::vector<std::string> StringList(const JsonReader& doc, const char* key) {
  std::vector<std::string> out;
  if (const auto list = doc.Find(key)) {
    for (const JsonReader& item : list->Items())
      out.push_back(item.String());
  }
  return out;
}
}  // namespace

// Starts with an empty JSON object so that settings() has something to dereference in a project
// that did not come from Load.
Project::Project(std::vector<std::string> tags, std::vector<std::string> layers, std::vector<SceneEntry> scenes)
    : tags_(std::move(tags)),
      layers_(std::move(layers)),
      scenes_(std::move(scenes)),
      settings_(std::make_shared<const nlohmann::json>(nlohmann::json::object())) {}

const nlohmann::json& Project::settings() const {
  return *settings_;
}

SceneEntry Project::EntryFor(std::string contentPath) {
  SceneEntry e;
  e.name = std::filesystem::path(contentPath).stem().string();
  e.buildPath = "Assets/" + contentPath;
  // Moved last, because the name and build path above are still made from it.
  e.file = std::move(contentPath);
  return e;
}

Project Project::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  nlohmann::json doc = ReadJsonFile(file, name);
  const JsonReader root(doc, name);
  root.ExpectObject();
  std::vector<SceneEntry> scenes;
  for (auto& path : StringList(root, "scenes")) {
    // Any ".." is refused, even inside a file name such as "a..b.json".
    if (path.find("..") != std::string::npos || (!path.empty() && path.front() == '/'))
      root.Fail("scene path \"" + path + "\" leaves the content folder");
    scenes.push_back(EntryFor(path));
  }
  if (scenes.empty()) root.Fail("\"scenes\" lists no scene (the boot scene comes first)");
  auto tags = StringList(root, "tags");
  // "Untagged" goes to the front only when absent; a file that lists it keeps its own order.
  if (std::find(tags.begin(), tags.end(), "Untagged") == tags.end()) tags.insert(tags.begin(), "Untagged");
  auto layers = StringList(root, "layers");
  if (layers.empty()) layers.push_back("Default");
  // LayerMask gives each layer one bit of a uint32_t, so the highest usable index is 31.
  if (layers.size() > 32) root.Fail("more than 32 layers");
  Project project(std::move(tags), std::move(layers), std::move(scenes));
  // The document is moved away only now that the checks have finished reading it.
  project.settings_ = std::make_shared<const nlohmann::json>(std::move(doc));
  return project;
}

bool Project::HasTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// With duplicate names the lowest index wins.
int Project::LayerIndex(std::string_view name) const {
  auto it = std::find(layers_.begin(), layers_.end(), name);
  return it == layers_.end() ? -1 : static_cast<int>(it - layers_.begin());
}

std::string Project::LayerName(int index) const {
  return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(index)] : "";
}

// Names at indices 0 and 3 give 1 | 8 = 9; repeating a name changes nothing.
uint32_t Project::LayerMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (auto n : names) {
    int i = LayerIndex(n);
    if (i >= 0) mask |= 1u << i;
  }
  return mask;
}

// The pointer leads into this project's own list, so it must not outlive the project. Names drop
// the folder, so "a/x.json" and "b/x.json" are both "x" and the earlier entry is found.
const SceneEntry* Project::FindScene(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::optional<int> Project::SceneIndex(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace engine
