/*
 * Turns resource paths into files under the content folder, or under an optional generated folder,
 * and reads their text. Find refuses paths that would leave the root and then tries a few
 * extensions in each folder; LoadText and LoadContentText build on it, the first returning nullopt
 * on failure and the second throwing a ContentError. The two Locate functions choose the folders
 * such an object can be built from.
 */
#include "engine/io/resources.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/content_error.h"
#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Tried in this order and appended, not substituted: "maps/a" is tried as is, then "maps/a.xml",
// "maps/a.txt" and "maps/a.json".
constexpr const char* kExtensions[] = {"", ".xml", ".txt", ".json"};

// A resource path must name something under the content root. `root / "/etc/passwd"` is "/etc/passwd" and
// ".." climbs out, so both are refused before any lookup. Backslashes count as separators too: content
// written on another system may use them.
bool StaysInsideRoot(std::string_view resourcePath) {
  if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.front() == '\\') {
    return false;
  }
  std::size_t start = 0;
  // The bound is inclusive because after a trailing separator start equals the size, and substr
  // then gives an empty last part.
  while (start <= resourcePath.size()) {
    const std::size_t end = resourcePath.find_first_of("/\\", start);
    const std::string_view part =
        resourcePath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Only a whole part counts: "a/../b" is refused, while "a..b" is an ordinary name.
    if (part == "..") {
      return false;
    }
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  return true;
}

fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  // If the path cannot be made absolute it is returned as given. Normalizing works on the text
  // alone and does not look at the disk.
  return ec ? path : absolute.lexically_normal();
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

Resources::Resources(std::filesystem::path contentRoot, std::optional<std::filesystem::path> generatedRoot)
    : root_(std::move(contentRoot)), generated_(std::move(generatedRoot)) {}

std::optional<std::filesystem::path> Resources::Find(std::string_view resourcePath) const {
  if (!StaysInsideRoot(resourcePath)) {
    log::Warn("Refused resource path \"{}\": it must name a file inside the content folder {}", resourcePath,
              root_.string());
    return std::nullopt;
  }
  // All extensions are tried in the content folder first, so "a.json" there wins over a generated
  // file named exactly "a".
  if (auto found = FindUnder(root_, resourcePath)) return found;
  if (generated_) return FindUnder(*generated_, resourcePath);
  return std::nullopt;
}

std::optional<std::filesystem::path> Resources::FindUnder(const std::filesystem::path& root,
                                                          std::string_view resourcePath) const {
  const fs::path stem = root / fs::path(resourcePath);
  for (const char* extension : kExtensions) {
    fs::path candidate = stem;
    candidate += extension;
    std::error_code ec;
    // Requiring a regular file lets the search pass over a folder of the same name: a folder
    // "maps" does not hide "maps.xml".
    if (fs::is_regular_file(candidate, ec)) {
      return candidate;
    }
  }
  return std::nullopt;
}

Resources::ContentText Resources::LoadContentText(std::string_view resourcePath, std::string_view kind) const {
  const auto found = Find(resourcePath);
  if (!found) {
    throw ContentError(std::string(resourcePath) + ": no such " + std::string(kind) + " in the content folder");
  }
  std::string file = found->lexically_relative(root_).generic_string();
  // Relative to the content folder, a generated file comes out as something like
  // "../generated/x.json", or empty when no relative path exists. Messages then use the full path.
  if (file.empty() || file.starts_with("..")) file = found->generic_string();  // from the generated folder
  // This looks the path up a second time, so a file that vanished in between is reported as
  // unreadable, not as missing.
  auto text = LoadText(resourcePath);
  if (!text) throw ContentError(file + ": the " + std::string(kind) + " cannot be read");
  return {std::move(file), std::move(*text)};
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
  const auto file = Find(resourcePath);
  if (!file) {
    return std::nullopt;
  }
  // Binary mode keeps the bytes and line ends as they are in the file.
  std::ifstream in(*file, std::ios::binary);
  if (!in.is_open()) {
    log::Warn("Cannot open resource file {}", file->string());
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end is not an error; bad() reports a failed read. An empty file therefore gives
  // an empty string, not nullopt.
  if (in.bad()) {
    log::Warn("Cannot read resource file {}", file->string());
    return std::nullopt;
  }
  return text;
}

// The first existing folder wins: the override, then "content" beside the executable, then
// "content" in the working directory. A wrong override is logged and skipped, not fatal.
std::optional<std::filesystem::path> Resources::LocateContent(const std::optional<std::filesystem::path>& override,
                                                              const std::filesystem::path& executable) {
  if (override) {
    if (IsFolder(*override)) {
      return Absolute(*override);
    }
    log::Warn("The content folder {} is not a folder; looking for the game's own content instead",
              override->string());
  }
  const fs::path besideExecutable = executable.parent_path() / "content";
  if (IsFolder(besideExecutable)) {
    return Absolute(besideExecutable);
  }
  if (IsFolder("content")) {
    // Made absolute so that a later change of working directory does not move the content root.
    return Absolute("content");
  }
  return std::nullopt;
}

// A missing folder is normal here and is not logged; without it Find searches the content folder
// alone.
std::optional<std::filesystem::path> Resources::LocateGenerated(const std::filesystem::path& executable) {
  const fs::path generated = executable.parent_path() / "generated";
  if (IsFolder(generated)) return Absolute(generated);
  return std::nullopt;
}

}  // namespace engine
