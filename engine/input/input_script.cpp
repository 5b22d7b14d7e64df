#include "engine/input/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {
using Json = nlohmann::json;

std::optional<Vec2> Point(const Json& e, const char* key, const std::string& where) {
  if (!e.contains(key)) return std::nullopt;
  const Json& p = e[key];
  if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
    throw std::runtime_error(where + ": \"" + key + "\" must be [x, y]");
  return Vec2{p[0].get<float>(), p[1].get<float>()};
}
}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), file.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error(name + ": not valid JSON");
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
    throw std::runtime_error(name + R"(: expected {"events": [...]})");
  InputScript script;
  size_t index = 0;
  for (const Json& e : doc["events"]) {
    const std::string where = name + ": event " + std::to_string(index++);
    if (!e.is_object()) throw std::runtime_error(where + ": expected an object");
    if (!e.contains("frame") || !e["frame"].is_number_unsigned())
      throw std::runtime_error(where + ": \"frame\" must be a frame number (0 or more)");
    if (!e.contains("type") || !e["type"].is_string()) throw std::runtime_error(where + ": needs a \"type\"");
    InputEvent ev;
    ev.frame = e["frame"].get<uint64_t>();
    const std::string type = e["type"].get<std::string>();
    ev.world = Point(e, "world", where);
    ev.screen = Point(e, "screen", where);
    if (ev.world && ev.screen) throw std::runtime_error(where + ": give \"world\" or \"screen\", not both");
    const bool positioned = ev.world || ev.screen;
    if (type == "down" || type == "up" || type == "move") {
      ev.type = type == "down" ? InputEvent::Type::Down
                : type == "up" ? InputEvent::Type::Up
                               : InputEvent::Type::Move;
      if (!positioned) throw std::runtime_error(where + ": \"" + type + "\" needs \"world\" or \"screen\"");
    } else if (type == "click") {
      ev.type = InputEvent::Type::Click;
      if (e.contains("ui")) {
        if (!e["ui"].is_string()) throw std::runtime_error(where + ": \"ui\" must be an object name");
        ev.ui = e["ui"].get<std::string>();
      }
      if (ev.ui.empty() && !positioned)
        throw std::runtime_error(where + ": \"click\" needs \"ui\", \"world\" or \"screen\"");
    } else if (type == "key") {
      ev.type = InputEvent::Type::Key;
      if (!e.contains("key") || !e["key"].is_string() || e["key"].get<std::string>().empty())
        throw std::runtime_error(where + ": \"key\" needs a key name");
      ev.key = e["key"].get<std::string>();
    } else if (type == "pause" || type == "resume") {
      ev.type = type == "pause" ? InputEvent::Type::Pause : InputEvent::Type::Resume;
    } else {
      throw std::runtime_error(where + ": unknown type \"" + type + "\"");
    }
    script.events_.push_back(std::move(ev));
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return script;
}

std::vector<InputEvent> InputScript::Take(uint64_t frame) {
  std::vector<InputEvent> due;
  while (next_ < events_.size() && events_[next_].frame <= frame)
    due.push_back(events_[next_++]);
  return due;
}

}  // namespace engine
