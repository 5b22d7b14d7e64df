/*
 * Turns a JSON input script into events ordered by frame and hands them out as the run advances.
 * Load and Parse differ only in where the text comes from; both end in Read, which checks each
 * event as it goes, so the first bad one throws and no partial script is returned. Take then moves
 * a cursor forward through the sorted list and never back.
 */
#include "engine/input/input_script.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/io/json_reader.h"

namespace engine {

namespace {
// An absent key gives nullopt; one that is present but not [x, y] throws from Pair.
std::optional<Vec2> Point(const JsonReader& e, const char* key) {
  const auto p = e.Find(key);
  return p ? std::optional<Vec2>(p->Pair()) : std::nullopt;
}
}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
  return Read(ReadJsonFile(file, file.string()), file.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
  return Read(ParseJson(text, name), name);
}

InputScript InputScript::Read(const nlohmann::json& doc, const std::string& name) {
  const JsonReader root(doc, name);
  root.ExpectObject(R"({"events": [...]})");
  InputScript script;
  for (const JsonReader& e : root.Field("events").Items()) {
    e.ExpectObject();
    InputEvent ev;
    const int64_t frame = e.Field("frame").Integer();
    // Checked before the cast: -1 would become the largest uint64_t and the event would never come
    // due.
    if (frame < 0) e.Field("frame").FailValue("must be a frame number (0 or more)");
    ev.frame = static_cast<uint64_t>(frame);
    const std::string type = e.Field("type").String();
    ev.world = Point(e, "world");
    ev.screen = Point(e, "screen");
    if (ev.world && ev.screen) e.Fail("give \"world\" or \"screen\", not both");
    const bool positioned = ev.world || ev.screen;
    if (type == "down" || type == "up" || type == "move") {
      ev.type = type == "down" ? InputEvent::Type::Down
                : type == "up" ? InputEvent::Type::Up
                               : InputEvent::Type::Move;
      if (!positioned) e.Fail("\"" + type + "\" needs \"world\" or \"screen\"");
    } else if (type == "click") {
      ev.type = InputEvent::Type::Click;
      ev.ui = e.StringOr("ui", "");
      if (ev.ui.empty() && !positioned) e.Fail("\"click\" needs \"ui\", \"world\" or \"screen\"");
    } else if (type == "key") {
      ev.type = InputEvent::Type::Key;
      ev.key = e.StringOr("key", "");
      if (ev.key.empty()) e.Fail("\"key\" needs a key name");
    } else if (type == "pause" || type == "resume") {
      ev.type = type == "pause" ? InputEvent::Type::Pause : InputEvent::Type::Resume;
    } else {
      e.Field("type").FailValue("is an unknown type, \"" + type + "\" (down, up, move, click, key, pause, resume)");
    }
    script.events_.push_back(std::move(ev));
  }
  // Take needs frame order. The sort must be stable, or a down and an up both at frame 30 could
  // swap.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return script;
}

// Takes overdue events too, so a skipped frame loses nothing: with events at 3, 5, 5 and 9, a
// first Take(5) returns three and a second returns none.
std::vector<InputEvent> InputScript::Take(uint64_t frame) {
  std::vector<InputEvent> due;
  while (next_ < events_.size() && events_[next_].frame <= frame)
    due.push_back(events_[next_++]);
  return due;
}

}  // namespace engine
