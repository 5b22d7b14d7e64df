/*
 * Routes each SDL event to the application, the pause state or Input. Pointer positions are first
 * brought to window pixels, then through the letterbox to logical screen pixels, and are fed with
 * no world position, which leaves Input to derive it. Two pieces of state last between events: the
 * finger that acts as the pointer, and the pause state last sent.
 */
#include "engine/input/window_input.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace engine {

WindowInput::WindowInput(Engine& engine, std::function<Vec2()> windowSize)
    : engine_(engine), windowSize_(std::move(windowSize)) {}

// The letterbox is worked out afresh on each call, so a resized window is right from the next
// event on.
Vec2 WindowInput::WindowToScreen(Vec2 window) const {
  const Vec2 size = windowSize_();
  const Application& app = engine_.app();
  return Letterbox::Fit(static_cast<int>(size.x), static_cast<int>(size.y), app.screenWidth(), app.screenHeight())
      .WindowToScreen(window);
}

// One change can arrive as two events, minimised and focus lost; the second stops here.
void WindowInput::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine_.SetApplicationPaused(paused);
}

void WindowInput::Handle(const SDL_Event& event) {
  Input& in = engine_.input();
  auto mouse = [&](int x, int y) { return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}); };
  // SDL gives finger positions as fractions of the window: x 0.5 in a window 800 wide is pixel
  // 400.
  auto touch = [&](float x, float y) {
    const Vec2 size = windowSize_();
    return WindowToScreen({x * size.x, y * size.y});
  };
  switch (event.type) {
    case SDL_QUIT:
      engine_.app().Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine_.app().Quit();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPaused(false);
          break;
        default:
          break;
      }
      break;
    // SDL repeats every touch as a mouse event too; those are dropped, the finger events carry the touch.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        in.PointerDown(mouse(event.button.x, event.button.y), std::nullopt);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        in.PointerUp(mouse(event.button.x, event.button.y), std::nullopt);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        in.PointerMove(mouse(event.motion.x, event.motion.y), std::nullopt);
      break;
    case SDL_FINGERDOWN:
      if (!finger_) {
        finger_ = event.tfinger.fingerId;
        in.PointerDown(touch(event.tfinger.x, event.tfinger.y), std::nullopt);
      }
      break;
    case SDL_FINGERMOTION:
      // An empty finger_ equals no id, so motion without a tracked touch is dropped.
      if (finger_ == event.tfinger.fingerId) in.PointerMove(touch(event.tfinger.x, event.tfinger.y), std::nullopt);
      break;
    case SDL_FINGERUP:
      if (finger_ == event.tfinger.fingerId) {
        // Frees the pointer for the next finger that goes down. One already resting on the screen
        // does not take over, as only SDL_FINGERDOWN sets finger_.
        finger_.reset();
        in.PointerUp(touch(event.tfinger.x, event.tfinger.y), std::nullopt);
      }
      break;
    case SDL_KEYDOWN:
      // SDL sends repeats while a key is held; only the first press counts.
      if (!event.key.repeat) {
        const char* name = SDL_GetKeyName(event.key.keysym.sym);
        // SDL returns an empty name for a key it cannot name.
        if (name && *name) in.KeyDown(name);
      }
      break;
    default:
      break;
  }
}

}  // namespace engine
