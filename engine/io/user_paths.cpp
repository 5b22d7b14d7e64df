#include "engine/io/user_paths.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "grumblenook";

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

UserPaths::UserPaths(const std::optional<std::filesystem::path>& dataDirOverride)
    : data_(dataDirOverride ? *dataDirOverride : DefaultDataDirectory()) {
  std::error_code ec;
  // Made absolute once, so messages and the log name the real folder even if the working directory changes.
  if (fs::path absolute = fs::absolute(data_, ec); !ec) {
    data_ = absolute.lexically_normal();
  }
  fs::create_directories(data_, ec);
  if (ec) {
    throw std::runtime_error(fmt::format("Cannot create the data folder {}: {}", data_.string(), ec.message()));
  }
  if (!fs::is_directory(data_, ec)) {
    throw std::runtime_error(fmt::format("The data folder {} is not a folder", data_.string()));
  }
}

std::filesystem::path UserPaths::DefaultDataDirectory() {
  // A relative $XDG_DATA_HOME is invalid by the convention and must be ignored, not resolved against the
  // working directory.
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / kFolderName;
  }
  fs::path home;
  if (const char* env = NonEmptyEnv("HOME")) {
    home = env;
  } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    home = entry->pw_dir;
  } else {
    home = ".";
  }
  return home / ".local" / "share" / kFolderName;
}

}  // namespace engine
