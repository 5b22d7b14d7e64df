// A window's events as the frame's input, fed as made-up SDL events: mouse and touch through the letterbox, later
// fingers and SDL's mouse copies of touches ignored, keys by name, closing, and pausing when the window goes away.
#include "engine/input/window_input.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/render/shot_scene.h"

namespace render_test {
namespace {

using engine::Vec2;

// Keeps each call in order, so a notice sent twice shows up as an extra entry.
class PauseLog : public engine::Component {
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// SDL_Event is a union, so the type decides which member to fill; button is ignored for motion.
// Passing SDL_TOUCH_MOUSEID as which marks the event as SDL's mouse copy of a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
  }
  return e;
}

// Unlike mouse positions, x and y are fractions of the window from 0 to 1, with y running down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Makes key-down events only. SDL sets repeat on the further key-downs it sends while a key is
// held.
SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

struct WindowInputFixture {
  RenderHarness h;
  Vec2 window{1280, 720};
  // Must be declared after h, which its initialiser uses. The callback reads window through this
  // on each call, so a test resizes by assigning to window, and the fixture must stay where it was
  // built.
  engine::WindowInput input{h.engine(), [this] { return window; }};
  engine::Camera* camera = nullptr;
  WindowInputFixture() {
    auto& o = h.engine().world().CreateObject("Camera");
    o.SetTag("MainCamera");
    camera = &o.AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
  }
  engine::Input& in() { return h.engine().input(); }
  // Handles the whole list before one step, so events passed together fall into the same frame.
  void Frame(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events)
      input.Handle(e);
    h.harness.Step();
  }
};

// Takes the optional as it is: an absent point fails here and is not dereferenced, though the
// calling test carries on.
void ExpectNear(std::optional<Vec2> got, Vec2 expected, const std::string& what) {
  ASSERT_TRUE(got) << what;
  EXPECT_NEAR(got->x, expected.x, 1e-2f) << what;
  EXPECT_NEAR(got->y, expected.y, 1e-2f) << what;
}

TEST(WindowInputTest, MouseAndTouchBecomeThePointerInScreenAndWorld) {
  WindowInputFixture f;
  // The 1280x720 window has scale 2/3, so (640, 360) becomes (960, 540).
  f.Frame({Mouse(SDL_MOUSEBUTTONDOWN, 640, 360)});
  EXPECT_TRUE(f.in().pointerDown());
  ExpectNear(f.in().pointerScreen(), {960, 540}, "the window's middle is the screen's");
  ExpectNear(f.in().pointerWorld(), {0, 0}, "and the camera's");

  // The motion must be followed while the right button's release, in the same frame, must not end
  // the press.
  f.Frame({Mouse(SDL_MOUSEMOTION, 0, 0), Mouse(SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(f.in().pointerHeld()) << "the right button is not the pointer";
  ExpectNear(f.in().pointerScreen(), {0, 1080}, "the window's top-left is the screen's top-left");
  ExpectNear(f.in().pointerWorld(), {-960.0f / 108, 5}, "top-left in the world");
  f.Frame({Mouse(SDL_MOUSEBUTTONUP, 0, 0)});
  EXPECT_TRUE(f.in().pointerUp());

  f.window = {1000, 1000};  // resized: bars above and below
  const float barHeight = (1000 - 1080 * 1000.0f / 1920) / 2;
  // Press and release in one frame must both be reported, with the position of the later one.
  // Window y 1000 is 218.75 below the picture, or 218.75 * 1.92 = 420 screen pixels, so y is -420.
  f.Frame({Mouse(SDL_MOUSEBUTTONDOWN, 1000, static_cast<int>(barHeight)), Mouse(SDL_MOUSEBUTTONUP, 1000, 1000)});
  EXPECT_TRUE(f.in().pointerDown());
  EXPECT_TRUE(f.in().pointerUp());
  ExpectNear(f.in().pointerScreen(), {1920, -barHeight * 1920 / 1000}, "a release on the bottom bar is below");

  // The first finger is the pointer; a second one and SDL's mouse copies of touches change nothing.
  f.window = {1280, 720};
  // 0.25 of the width is screen x 480. The mouse copy comes second, so obeying it would pull the
  // pointer to (15, 1065).
  f.Frame({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(f.in().pointerDown());
  ExpectNear(f.in().pointerScreen(), {480, 540}, "first finger");
  // The second finger goes down, moves and lifts within one frame, so each of its event types must
  // be checked against the finger being followed.
  f.Frame({Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f),
           Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(f.in().pointerHeld());
  EXPECT_FALSE(f.in().pointerUp()) << "the second finger lifting is not the pointer's release";
  ExpectNear(f.in().pointerScreen(), {480, 540}, "second finger ignored");
  // A quarter of the way down the window is 270 screen pixels from the top, and 1080 - 270 = 810.
  f.Frame({Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f)});
  ExpectNear(f.in().pointerScreen(), {960, 810}, "first finger moved");
  f.Frame({Finger(SDL_FINGERUP, 7, 0.5f, 0.25f)});
  EXPECT_TRUE(f.in().pointerUp());
  // The same id 8 was ignored earlier, so being ignored once must not bar a finger for good.
  f.Frame({Finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f)});
  ExpectNear(f.in().pointerScreen(), {1440, 540}, "once the first lifted, a new touch is the pointer");
}

TEST(WindowInputTest, KeysCloseAndFocusChanges) {
  WindowInputFixture f;
  auto& log = f.h.engine().world().CreateObject("log").AddComponent<PauseLog>();
  // Escape is read as the back action, while the other keys are asked for by name, with the letter
  // in upper case.
  f.Frame({Key(SDLK_ESCAPE), Key(SDLK_SPACE), Key(SDLK_u)});
  EXPECT_TRUE(f.in().backPressed());
  EXPECT_TRUE(f.in().KeyPressed("Space"));
  EXPECT_TRUE(f.in().KeyPressed("U"));
  // A false here needs both the repeat to be dropped and the press of the frame before to be
  // cleared.
  f.Frame({Key(SDLK_ESCAPE, /*repeat=*/true)});
  EXPECT_FALSE(f.in().backPressed()) << "a held key's repeats are not new presses";

  // Two events tell of one going away, and two more of one coming back. Passing each of them on
  // would leave four entries in the log instead of two.
  f.Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED)});
  f.Frame({Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_EQ(log.pauses, (std::vector<bool>{true, false})) << "each change is sent once";

  // Checked before the close event, so that neither Escape nor the pause can be what asked to
  // quit.
  EXPECT_FALSE(f.h.engine().app().quitRequested());
  f.Frame({Window(SDL_WINDOWEVENT_CLOSE)});
  EXPECT_TRUE(f.h.engine().app().quitRequested());
}

}  // namespace
}  // namespace render_test
