#pragma once
// The project settings every scene shares, read from content/project.json: the tag names, the physics layer names
// (a layer's number is its index), and the build's scene list.
//
// A scene list entry is a content path such as "scenes/1-1.json"; the scene's build path is "Assets/" + that path and
// its name the file name without extension. Index 0 is the boot scene. Other keys belong to the subsystems.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct SceneEntry {
  std::string name;       // "1-1"
  std::string buildPath;  // "Assets/scenes/1-1.json"
  std::string file;       // "scenes/1-1.json", relative to the content folder
};

class Project {
 public:
  // Reads the file; throws ContentError naming the file and what is wrong.
  static Project Load(const std::filesystem::path& file);

  const std::vector<std::string>& tags() const { return tags_; }
  const std::vector<std::string>& layers() const { return layers_; }
  const std::vector<SceneEntry>& scenes() const { return scenes_; }
  // The whole file, for the subsystems' own keys ("sortingLayers", "collisionMatrix", ...).
  const nlohmann::json& settings() const;
  bool HasTag(std::string_view tag) const;
  // The layer's number, or -1 for an unknown name.
  int LayerIndex(std::string_view name) const;
  std::string LayerName(int index) const;
  // A mask with the bit of every named layer; unknown names add nothing.
  uint32_t LayerMask(std::initializer_list<std::string_view> names) const;
  const SceneEntry* FindScene(std::string_view name) const;
  std::optional<int> SceneIndex(std::string_view name) const;

  // For tests: a project made in code.
  Project(std::vector<std::string> tags, std::vector<std::string> layers, std::vector<SceneEntry> scenes);
  static SceneEntry EntryFor(std::string contentPath);

 private:
  std::vector<std::string> tags_;
  std::vector<std::string> layers_;
  std::vector<SceneEntry> scenes_;
  // Held by pointer so that this header needs only the JSON library's names; never null, never changed after Load.
  std::shared_ptr<const nlohmann::json> settings_;
};

}  // namespace engine
