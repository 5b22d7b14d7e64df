#pragma once
// The game's log: plain lines to stderr and, once a data directory is known, to a log file there. One logger for the
// process; info lines are the game's own messages ("init progress"), errors are marked as such.
//
// Info/Warn/Error check their format string against the arguments at compile time and then hand the arguments,
// type-erased, to one writer in log.cpp. The trap this avoids: forwarding the templates to the logging library makes
// every call site instantiate the whole formatter, and most of the game's machine code was formatting.
#include <filesystem>
#include <string_view>

#include <fmt/core.h>

namespace engine::log {

enum class Level { kInfo, kWarning, kError };

// Sets up stderr output, and the file when given. Safe to call again (a later call replaces the sinks).
void Init(const std::filesystem::path* logFile, bool verbose);

// Formats and writes one line; nothing is formatted when the logger drops the level.
void Write(Level level, fmt::string_view format, fmt::format_args args);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::kInfo, format, fmt::make_format_args(args...));
}
template <class... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::kWarning, format, fmt::make_format_args(args...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::kError, format, fmt::make_format_args(args...));
}
// Logs a warning once per distinct text for the whole run (unsupported requests, missing fonts and the like).
void WarnOnce(std::string_view text);

}  // namespace engine::log
