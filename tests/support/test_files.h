#pragma once
// Small file helpers for the io tests: whole-file reads, writes and comparisons, and environment variables
// that are put back as they were. Temporary folders come from the engine harness's TempDir.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace testing_support {

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Compares a file with the bytes it should hold, reporting sizes and the first difference instead of both
// contents.
inline ::testing::AssertionResult HoldsBytes(const std::filesystem::path& file, const std::string& expected) {
  if (!std::filesystem::exists(file)) {
    return ::testing::AssertionFailure() << file << " does not exist";
  }
  const std::string actual = ReadBytes(file);
  if (actual == expected) {
    return ::testing::AssertionSuccess();
  }
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    ++at;
  }
  return ::testing::AssertionFailure() << file << " holds " << actual.size() << " bytes, expected " << expected.size()
                                       << "; they differ from byte " << at;
}

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

// A copy of the game's content in `into` whose build scene list is the three start-up scenes followed by `added`:
// content paths ("scenes/1-1.json") each written as a scene of the one top object given as JSON.
inline void CopyGameContentWithScenes(const std::filesystem::path& into,
                                      const std::vector<std::pair<std::string, std::string>>& added) {
  std::filesystem::copy(GRUMBLENOOK_CONTENT_DIR, into, std::filesystem::copy_options::recursive);
  nlohmann::json project;
  {
    std::ifstream in(into / "project.json");
    in >> project;
  }
  project["scenes"] = {"scenes/_boot.json", "scenes/_GDPR.json", "scenes/_QuorvaneLogo.json"};
  for (const auto& [path, object] : added) {
    project["scenes"].push_back(path);
    WriteBytes(into / path, R"({"objects": [)" + object + "]}");
  }
  WriteBytes(into / "project.json", project.dump(2));
}

}  // namespace testing_support
