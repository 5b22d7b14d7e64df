#pragma once
// Collects what the game logs while it is alive (it replaces spdlog's default logger and puts the old one
// back), so a test can check that bad data is reported, and what the report says.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace test {

class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<Sink>()), previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("capture", sink_);
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The error lines (just their text), oldest first.
  const std::vector<std::string>& errors() const { return sink_->errors; }
  // Every line, info included (a headless run logs there what it would have opened), oldest first.
  const std::vector<std::string>& lines() const { return sink_->lines; }
  void clear() {
    sink_->errors.clear();
    sink_->lines.clear();
  }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> errors;
    std::vector<std::string> lines;

   protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
      lines.emplace_back(msg.payload.data(), msg.payload.size());
      if (msg.level >= spdlog::level::err) errors.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
  };

  std::shared_ptr<Sink> sink_;
  std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace test
