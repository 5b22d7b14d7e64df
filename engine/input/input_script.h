#pragma once
// A recorded input: {"events": [{"frame": 30, "type": "down", "world": [3.0, 1.5]}, ...]}.
//
// Types: "down", "up", "move" (with "world": [x, y] or "screen": [x, y]), "key" (with "key": "Escape"), "click"
// (with "ui": object name: a press and a release at that interface object's centre, or a position as for "down"),
// "pause" and "resume" (the application sent to the background and back). Events of a frame are fed, in file order,
// just before that frame begins. A malformed script is refused as a whole with a message naming the event.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace engine {

struct InputEvent {
  enum class Type { Down, Up, Move, Key, Click, Pause, Resume };
  uint64_t frame = 0;
  Type type = Type::Down;
  std::optional<Vec2> world, screen;
  std::string key;
  std::string ui;
};

class InputScript {
 public:
  // Throws ContentError naming the file and the event.
  static InputScript Load(const std::filesystem::path& file);
  static InputScript Parse(const std::string& text, const std::string& name);

  const std::vector<InputEvent>& events() const { return events_; }
  uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  // The events due before the given frame begins, each once.
  std::vector<InputEvent> Take(uint64_t frame);

 private:
  static InputScript Read(const nlohmann::json& doc, const std::string& name);

  std::vector<InputEvent> events_;  // sorted by frame, file order within a frame
  size_t next_ = 0;
};

}  // namespace engine
