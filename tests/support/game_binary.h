#pragma once
// Runs the real game binary, as a player or a checker would, with its output caught in files of a scratch folder.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

RunResult RunGame(const std::filesystem::path& scratch, const std::vector<std::string>& args);
// The last line of standard output that is a JSON object (the summary), or null.
nlohmann::json Summary(const RunResult& r);
// The store of a data folder as the program's own prefs command prints it (an empty object when it fails).
nlohmann::json Prefs(const std::filesystem::path& scratch, const std::filesystem::path& dataDir);

}  // namespace testing_support
