/*
 * Sends log lines through spdlog's default logger. Init builds the sinks and pattern and installs
 * the result as that default, so the functions below need no logger of their own and share
 * whichever one is current. Write turns type-erased arguments into a finished line, while WarnOnce
 * takes finished text and remembers it to drop repeats.
 */
#include "engine/core/log.h"

#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {

namespace {

// Writes "warning: ", "error: " and the like before the text of every line that is not plain information, so
// the game's own progress lines stay unmarked while trouble stands out (and is coloured on a terminal).
class LevelMark final : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
    std::string_view mark;
    switch (msg.level) {
      case spdlog::level::trace:
        mark = "trace: ";
        break;
      case spdlog::level::debug:
        mark = "debug: ";
        break;
      case spdlog::level::warn:
        mark = "warning: ";
        break;
      case spdlog::level::err:
        mark = "error: ";
        break;
      case spdlog::level::critical:
        mark = "critical: ";
        break;
      default:
        return;
    }
    dest.append(mark.data(), mark.data() + mark.size());
  }
  // The logger hands each sink its own copy of the formatter, so a custom flag must be able to
  // duplicate itself.
  std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<LevelMark>(); }
};

struct WarnedTexts {
  std::mutex mutex;
  // The transparent comparator lets a string_view be looked up without first building a string.
  std::set<std::string, std::less<>> texts;
};

WarnedTexts& Warned() {
  static WarnedTexts warned;
  return warned;
}

spdlog::level::level_enum LibraryLevel(Level level) {
  switch (level) {
    case Level::kInfo:
      return spdlog::level::info;
    case Level::kWarning:
      return spdlog::level::warn;
    case Level::kError:
      return spdlog::level::err;
  }
  // Reached only by a value outside the enum, which is then logged as an error rather than
  // dropped.
  return spdlog::level::err;
}

}  // namespace

void Init(const std::filesystem::path* logFile, bool verbose) {
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  // A failed file sink is only noted here: the warning about it must wait until the new logger is
  // installed, or it would go to the previous one.
  std::string fileProblem;
  if (logFile != nullptr) {
    try {
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile->string(), /*truncate=*/false));
    } catch (const spdlog::spdlog_ex& e) {
      fileProblem = e.what();
    }
  }
  auto logger = std::make_shared<spdlog::logger>("grumblenook", sinks.begin(), sinks.end());
  auto formatter = std::make_unique<spdlog::pattern_formatter>();
  // The flag has to be registered before set_pattern, which compiles the pattern with the flags
  // known by then. Colour spans only the mark between %^ and %$, so a warning reads
  // "[12:00:00.000] warning: text" with just "warning: " coloured.
  formatter->add_flag<LevelMark>('*').set_pattern("[%H:%M:%S.%e] %^%*%$%v");
  logger->set_formatter(std::move(formatter));
  logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
  // Every line that matters reaches the file at once: a killed or crashed run keeps its last words.
  logger->flush_on(spdlog::level::info);
  spdlog::set_default_logger(std::move(logger));
  if (!fileProblem.empty()) {
    Warn("Cannot write the log file {} ({}); logging to the terminal only", logFile->string(), fileProblem);
  }
}

void Write(Level level, fmt::string_view format, fmt::format_args args) {
  auto* logger = spdlog::default_logger_raw();
  const auto libraryLevel = LibraryLevel(level);
  if (!logger->should_log(libraryLevel)) return;
  fmt::memory_buffer line;
  fmt::vformat_to(std::back_inserter(line), format, args);
  // Passed as a plain string view, so braces in the finished line are not parsed as a format
  // again.
  logger->log(libraryLevel, spdlog::string_view_t(line.data(), line.size()));
}

void WarnOnce(std::string_view text) {
  auto& warned = Warned();
  {
    // Held for the lookup and the insert together, so of two threads with the same text only one
    // goes on to log; released before the logging itself.
    const std::lock_guard lock(warned.mutex);
    if (warned.texts.find(text) != warned.texts.end()) {
      return;
    }
    warned.texts.emplace(text);
  }
  spdlog::warn("{}", text);
}

}  // namespace engine::log
