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
    fed_ = screen && world ? Fed::Both : screen ? Fed::Screen : Fed::World;
    Derive();
  }
}

void Input::SetCameraMapping(PointMapping screenToWorld, PointMapping worldToScreen) {
  screenToWorld_ = std::move(screenToWorld);
  worldToScreen_ = std::move(worldToScreen);
}

void Input::Derive() {
  // Only the side that was not fed is derived; a script that gives both keeps both.
  if (fed_ == Fed::Screen && screen_ && screenToWorld_) {
    if (auto w = screenToWorld_(*screen_)) world_ = w;
  } else if (fed_ == Fed::World && world_ && worldToScreen_) {
    if (auto s = worldToScreen_(*world_)) screen_ = s;
  }
}

void Input::KeyDown(const std::string& key) {
  keysPending_.insert(key);
}

void Input::BeginFrame() {
  downThisFrame_ = downPending_;
  upThisFrame_ = upPending_;
  // A press and release fed between two frames still count as both; the pointer ends up released.
  if (downPending_) held_ = true;
  if (upPending_) held_ = false;
  downPending_ = upPending_ = false;
  keysThisFrame_.swap(keysPending_);
  keysPending_.clear();
  Derive();
}

}  // namespace engine
