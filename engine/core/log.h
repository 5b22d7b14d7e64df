#pragma once
// The game's log: plain lines to stderr and, once a data directory is known, to a log file there. One logger for the
// process; info lines are the game's own messages ("init progress"), errors are marked as such.
#include <filesystem>
#include <string_view>

#include <spdlog/spdlog.h>

namespace engine::log {

// Sets up stderr output, and the file when given. Safe to call again (a later call replaces the sinks).
void Init(const std::filesystem::path* logFile, bool verbose);

template <class... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::error(fmt, std::forward<Args>(args)...);
}
// Logs a warning once per distinct text for the whole run (unsupported requests, missing fonts and the like).
void WarnOnce(std::string_view text);

}  // namespace engine::log
