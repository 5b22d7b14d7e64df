#pragma once
// Puts the engine's layers above the core into one engine: physics, interface, tweens, animations, audio and
// drawing, with their components known to scene files. The program and the tests that run the real game both go
// through here, so a test sees the same frame a player does.
//
// The subsystems are added in the order their hooks must run within a frame: the renderer first (its window's
// events are the frame's input), then physics (fixed steps), the interface (after the fixed steps, before Update),
// tweens and animations (after the timers), audio (after the tweens that fade it), and drawing last.
// Call it once, before the first scene loads: components register with their subsystems as they wake.
#include <cstdint>

namespace engine {

class Engine;
class InputScript;
class Renderer;

struct LayerOptions {
  bool window = false;  // an SDL window; otherwise the offscreen software backend
  int windowWidth = 1280, windowHeight = 720;
  // Headless only: fill pixels every frame, or only for frames asked for (Renderer::DrawNextFrame).
  bool drawEveryFrame = false;
};

// Throws std::runtime_error when the renderer cannot start (no display for a window).
Renderer& InstallLayers(Engine& engine, const LayerOptions& options = {});

// Feeds the events the script holds for the frame about to run. A click naming an interface object presses and
// releases at its centre as the last laid-out frame placed it; a name that matches nothing is logged and skipped.
void FeedScriptEvents(Engine& engine, InputScript& script, uint64_t frame);

}  // namespace engine
