#pragma once
// Read-only game content: text resources by resource path, found in the content folder, or else in the folder of
// content the build generates from it (rasterised art, synthesised sounds).
//
// A resource path has no extension ("localization/English", "infoText", "movieClips/monster1"); the file is the first
// of path, path.xml, path.txt, path.json that exists under the content root. Paths that try to leave the content
// root ("..", absolute paths) are refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path contentRoot, std::optional<std::filesystem::path> generatedRoot = {});

  // The whole text of a resource, or nullopt when there is none (or it cannot be read).
  std::optional<std::string> LoadText(std::string_view resourcePath) const;
  // The file behind a resource path, or nullopt.
  std::optional<std::filesystem::path> Find(std::string_view resourcePath) const;

  // A content file that must be there: its text and its name as a designer sees it in the content folder, for the
  // messages of whatever parses it. Throws ContentError naming the path and the kind ("animation file") when it is
  // missing or cannot be read.
  struct ContentText {
    std::string file;
    std::string text;
  };
  ContentText LoadContentText(std::string_view resourcePath, std::string_view kind) const;
  const std::filesystem::path& contentRoot() const { return root_; }
  const std::optional<std::filesystem::path>& generatedRoot() const { return generated_; }

  // The content folder for a run: the override when given, else "content" next to the executable, else "content"
  // in the working directory. Returns nullopt when none of these is a folder.
  static std::optional<std::filesystem::path> LocateContent(const std::optional<std::filesystem::path>& override,
                                                            const std::filesystem::path& executable);
  // The generated content of the build the executable belongs to ("generated" beside it), when there is one.
  static std::optional<std::filesystem::path> LocateGenerated(const std::filesystem::path& executable);

 private:
  std::optional<std::filesystem::path> FindUnder(const std::filesystem::path& root, std::string_view path) const;

  std::filesystem::path root_;
  std::optional<std::filesystem::path> generated_;
};

}  // namespace engine
