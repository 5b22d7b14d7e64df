#pragma once
// Checks a whole content folder before a player ever meets it: every scene of the build's list and every template
// builds with the game's components, every animation, cut-scene, language and credits file parses, and the mixer
// file holds the snapshots the game switches between. Each problem is one line naming the file, the place in it and
// what is wrong; the program's check-content command prints them and fails when there is any.
//
// It runs on an engine of its own (headless, with a throwaway data folder), builds objects only to check them and
// destroys them again, and never writes to the content.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class ContentChecker {
 public:
  explicit ContentChecker(engine::Engine& engine) : engine_(engine) {}

  // Every problem found, in a stable order (by kind of file, then by path).
  std::vector<std::string> Run();

 private:
  void CheckScenes();
  void CheckClipRigs(const std::string& file, const engine::SceneObject& object);
  // Every sequence a decor prop or a rag group plays is a sequence of the clip it plays it on.
  void CheckDecorSequences(const std::string& file, const engine::SceneObject& object);
  // The sequence names of the clip a clip object plays, or nullptr when it has no rig or no readable clip text.
  const std::set<std::string>* SequencesOfRig(const engine::SceneObject& clipObject);
  void CheckTemplates();
  void CheckAnimations();
  void CheckCutScenes();
  void CheckLanguages();
  void CheckCredits();
  void CheckMixer();
  // Every picture a scene or template names ("art/....png") has its source in the content folder: an SVG the build
  // rasterises, or the PNG itself. The build's own copy does not count: it would hide a deleted source until the
  // next clean build.
  void CheckPictureSources();
  // No scene or template of the content folder names an atlas sprite by its place on a page: only the rig
  // templates the build makes from the atlas index may, so that a sprite stays bound to its picture through every
  // repack of the atlas.
  void CheckAtlasPlaces();
  // Every clip rig (a template with a clip player) has a clip text that parses, and every atlas sprite a template
  // names has its SVG under art/clips/ in the content folder.
  void CheckRigs();
  // Content paths of the files with that extension below a folder of the content or of the build's generated
  // content, sorted, each once.
  std::vector<std::string> FilesUnder(const std::string& folder, const std::string& extension) const;
  // Where a path from FilesUnder is: in the content folder, else in the generated one.
  std::filesystem::path Locate(const std::string& file) const;
  void Problem(std::string line) { problems_.push_back(std::move(line)); }

  engine::Engine& engine_;
  std::vector<std::string> problems_;
  std::map<std::string, std::optional<std::set<std::string>>> rigSequences_;  // by clip name
};

}  // namespace game
