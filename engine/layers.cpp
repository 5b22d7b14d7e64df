/*
 * Assembles an engine from its layers and plays scripted input into it. Setup registers the
 * component types, then adds the subsystems, and hands back the renderer the options chose. After
 * that, a caller passes each frame's number before running it, and the script's events become
 * calls on the engine's input or its pause state.
 */
#include "engine/layers.h"

#include "engine/anim/anim_components.h"
#include "engine/anim/animation_controller.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_components.h"

namespace engine {

Renderer& InstallLayers(Engine& engine, const LayerOptions& options) {
  ComponentRegistry& registry = engine.registry();
  RegisterRenderComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterUiComponents(registry);
  RegisterAnimComponents(registry);
  RegisterAudioComponents(registry);

  // The window size counts only with a window, and drawEveryFrame only without one.
  Renderer& renderer = options.window ? AddWindowRenderer(engine, options.windowWidth, options.windowHeight)
                                      : AddHeadlessRenderer(engine, options.drawEveryFrame);
  engine.AddSubsystem<PhysicsWorld>(engine.project());
  engine.AddSubsystem<EventSystem>(engine);
  // The returned reference is dropped: the call is made here for its place in the order, between
  // the interface and audio.
  TweenSystem::Of(engine);
  AnimationLibrary::Of(engine);
  engine.AddSubsystem<AudioSystem>(engine);
  return renderer;
}

void FeedScriptEvents(Engine& engine, InputScript& script, uint64_t frame) {
  Input& in = engine.input();
  for (const InputEvent& ev : script.Take(frame)) {
    using T = InputEvent::Type;
    switch (ev.type) {
      case T::Down:
        in.PointerDown(ev.screen, ev.world);
        break;
      case T::Up:
        in.PointerUp(ev.screen, ev.world);
        break;
      case T::Move:
        in.PointerMove(ev.screen, ev.world);
        break;
      case T::Key:
        in.KeyDown(ev.key);
        break;
      case T::Click: {
        // Copies, because a named target replaces both positions below.
        std::optional<Vec2> screen = ev.screen;
        std::optional<Vec2> world = ev.world;
        if (!ev.ui.empty()) {
          EventSystem* events = engine.Get<EventSystem>();
          // With no event system the centre is empty too, so both failures end in the same
          // warning.
          screen = events ? events->ScreenCenterOf(ev.ui) : std::nullopt;
          // Only the looked-up screen point may steer a named click, so a world position given
          // with it is dropped.
          world.reset();
          if (!screen) {
            log::Warn("input script: frame {}: no interface object \"{}\" to click", frame, ev.ui);
            // Leaves the switch, not the loop: the frame's later events are still fed.
            break;
          }
        }
        // Press and release both land before the frame runs, at the same point.
        in.PointerDown(screen, world);
        in.PointerUp(screen, world);
        break;
      }
      case T::Pause:
        engine.SetApplicationPaused(true);
        break;
      case T::Resume:
        engine.SetApplicationPaused(false);
        break;
    }
  }
}

}  // namespace engine
