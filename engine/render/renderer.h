#pragma once
// The drawing subsystem: each frame it gathers what is to be drawn (sprite renderers, then every draw source such
// as the interface), sorts it (see draw_list.h), draws it through the game camera onto the logical screen and shows
// it. One renderer per run, with one of two backends behind it:
//   Window    an SDL window (resizable, F11 fullscreen, F12 a numbered screenshot in the data directory) showing the
//             logical screen letterboxed; its events become the frame's input (engine/input/window_input.h).
//   Headless  an offscreen surface of the logical screen's size drawn by SDL's software renderer; needs no display.
// Both draw the same frame into a buffer of the logical size, so a screenshot is the same picture either way.
//
// Only the Render and PollInput hooks are used. Drawing never changes the world. Steady-state frames allocate
// nothing: the lists of sprites, draws and vertices keep their capacity. A texture that cannot be uploaded is logged
// once and skipped. Never include SDL from this header: game code reaches the renderer through it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace engine {

class Engine;
class SpriteRenderer;
class RenderBackend;
class WindowInput;

enum class RenderOutput { Headless, Window };

struct RendererOptions {
  RenderOutput output = RenderOutput::Headless;
  int windowWidth = 1280, windowHeight = 720;  // the window's first size; the logical screen is the run's
  std::string title = "Grumblenook";
  // Rasterise every frame. Off, a headless run still gathers and sorts each frame's draws (drawList() is always
  // current) but fills pixels only for the frames asked for with DrawNextFrame: a screenshot of a long scripted
  // run costs one full-screen software frame, not one per step.
  bool drawEveryFrame = true;
};

class Renderer final : public Subsystem {
 public:
  // Throws std::runtime_error with SDL's reason when the backend cannot start (no display for a window).
  Renderer(Engine& engine, RendererOptions options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void PollInput() override;
  void Render() override;

  TextureCache& textures() { return textures_; }
  void AddSource(DrawSource& source);
  void RemoveSource(DrawSource& source);

  // The last frame: its sorted draws (valid until the next Render; their textures may be gone after it) and the
  // camera it was seen through (nullptr when there was none: then only screen-space draws showed).
  const DrawList& drawList() const { return list_; }
  const Camera* lastCamera() const;
  bool windowed() const { return options_.output == RenderOutput::Window; }
  uint64_t framesDrawn() const { return framesDrawn_; }
  // The next Render fills the pixels even when the renderer does not draw every frame.
  void DrawNextFrame() { drawNextFrame_ = true; }

  // The colour of the last frame at a logical screen point (origin bottom-left, y up); opaque.
  Color ReadPixel(Vec2 screen) const;
  // Writes the last frame, at the logical screen's size, as a PNG. Returns false with *error naming the file.
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error) const;
  // screenshots/shot-0001.png, -0002, ... in the data directory: the first number not taken. nullopt on failure
  // (logged).
  std::optional<std::filesystem::path> SaveNumberedScreenshot();
  void ToggleFullscreen();

 private:
  friend class SpriteRenderer;
  void Register(SpriteRenderer& sprite);
  void Unregister(SpriteRenderer& sprite);
  void Collect();
  void Draw(const Camera* camera);
  struct Batch;

  Engine& engine_;
  RendererOptions options_;
  TextureCache textures_;
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<WindowInput> windowInput_;
  std::vector<SpriteRenderer*> sprites_;  // registered, in no particular order (the sort decides)
  std::vector<DrawSource*> sources_;
  DrawList list_;
  std::unique_ptr<Batch> batch_;
  Ref<Component> lastCamera_;
  uint64_t framesDrawn_ = 0;
  bool drawNextFrame_ = false;
};

// Adds a renderer to an engine: the program calls these at start-up, tests (through the harness) the headless one.
Renderer& AddHeadlessRenderer(Engine& engine, bool drawEveryFrame = true);
Renderer& AddWindowRenderer(Engine& engine, int windowWidth = 1280, int windowHeight = 720);

}  // namespace engine
