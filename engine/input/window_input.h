#pragma once
// Turns a window's SDL events into the frame's input: the primary mouse button, or the first finger on a touch
// screen, as the one pointer (in logical screen pixels, origin bottom-left, y up, through the window's letterbox;
// the world position follows through the camera mapping Input holds); keys by SDL's name ("Escape" is the back
// key, "Space", "U", ...); the window closing quits the run; minimising or losing focus pauses the application and
// coming back resumes it, each change sent once.
//
// Engine-internal (the window backend feeds it from its PollInput). It never reads SDL state itself: the window's
// size comes from the function given, so it can be driven by made-up events in tests.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/math.h"

union SDL_Event;

namespace engine {

class Engine;

class WindowInput {
 public:
  // windowSize: the window's current size in window pixels (the units of mouse events).
  WindowInput(Engine& engine, std::function<Vec2()> windowSize);

  void Handle(const SDL_Event& event);
  // A window position (origin top-left, y down) as a logical screen point.
  Vec2 WindowToScreen(Vec2 window) const;

 private:
  void SetPaused(bool paused);

  Engine& engine_;
  std::function<Vec2()> windowSize_;
  std::optional<int64_t> finger_;  // the touch that is the pointer; later fingers are ignored until it lifts
  bool paused_ = false;
};

}  // namespace engine
