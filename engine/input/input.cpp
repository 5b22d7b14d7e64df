#include "engine/input/input.h"

namespace engine {

void Input::PointerDown(std::optional<Vec2> screen, std::optional<Vec2> world) {
  PointerMove(screen, world);
  downPending_ = true;
}

void Input::PointerUp(std::optional<Vec2> screen, std::optional<Vec2> world) {
  PointerMove(screen, world);
  upPending_ = true;
}

void Input::PointerMove(std::optional<Vec2> screen, std::optional<Vec2> world) {
  if (screen || world) {
    screen_ = screen;
    world_ = world;
  }
}

void Input::KeyDown(const std::string& key) { keysPending_.insert(key); }

void Input::BeginFrame() {
  downThisFrame_ = downPending_;
  upThisFrame_ = upPending_;
  // A press and release fed between two frames still count as both; the pointer ends up released.
  if (downPending_) held_ = true;
  if (upPending_) held_ = false;
  downPending_ = upPending_ = false;
  keysThisFrame_.swap(keysPending_);
  keysPending_.clear();
}

}  // namespace engine
