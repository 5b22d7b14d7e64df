#pragma once
// Runs another program, or this one, as a child process from an argument vector: never through a shell, so no
// argument is ever split, expanded or quoted. Its standard output and error go to files, its input is /dev/null.
//
// Safe to call from several threads at once: each call spawns and waits for its own child only, so the children of
// other callers are never reaped by mistake.
#include <filesystem>
#include <string>
#include <vector>

namespace levels {

// Runs argv[0] (a path, not looked up on PATH) to its end. Returns its exit code, or 128 + the signal that ended it.
// Throws std::runtime_error when it cannot be started.
int RunChild(const std::vector<std::string>& argv, const std::filesystem::path& out,
             const std::filesystem::path& err);

// A program of the system, looked up on PATH; empty when it is not installed.
std::filesystem::path FindProgram(const std::string& name);

// A fresh folder under the system's temporary folder, removed with everything in it when this goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace levels
