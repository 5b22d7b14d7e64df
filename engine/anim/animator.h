#pragma once
// Animator: plays an animation controller (animation_controller.h) on its object and the objects below it.
//
// One state plays at a time. The animator enters the file's default state when it wakes, or the state Play
// names; entering a state writes its pose at time 0 at once, so the frame it starts in already shows it. Each
// Update then advances the state by game time (scaled: nothing moves at time scale 0) times speed times the
// state's own speed, writes the tracks, and calls the keyframe events passed on the way, each once, by name
// through SendMessage on the animator's own object. At its end a state follows its end transition, loops, or
// holds its last pose; a held state stops writing, so other code may move what it animated.
//
// Triggers are remembered until a transition of the current state consumes them (or ResetTrigger), and are
// looked at in the animator's next Update, before it advances. Events and transitions never run inside Play
// or SetTrigger: an event may call Play, SetTrigger or destroy the object, and the animator stops the step it
// was in.
//
// A track whose path finds no object, or whose component is missing, is reported once and does nothing; the
// rest of the state plays on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"

namespace engine {

// The "controller" field of an Animator: a resource path, read and checked when the scene or template is
// read.
struct AnimationControllerAsset {
  std::string path;
  std::shared_ptr<const AnimationController> controller;
};

template <>
struct FieldCodec<AnimationControllerAsset> {
  static void Read(const Json& j, AnimationControllerAsset& v, ReadContext& ctx);
};

class Animator : public Component {
 public:
  AnimationControllerAsset controller;
  float speed = 1;  // playback multiplier; 0 or less holds the animator where it is

  // Switches to the controller behind a resource path and enters its default state. Throws ContentError.
  void SetController(const std::string& resourcePath);
  // Enters the named state from its start (also the current one again). An unknown name is an error in the
  // log.
  void Play(std::string_view state);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // The current state's name, or empty when nothing plays.
  const std::string& currentState() const;
  bool IsInState(std::string_view name) const { return !name.empty() && currentState() == name; }
  // Seconds into the current state.
  float stateTime() const { return static_cast<float>(time_); }
  // Progress through the state: 0 at its start, 1 at its end; a looping state adds one per completed loop.
  float normalizedTime() const;

  void Awake() override;
  void Update() override;

 private:
  struct Binding {
    Ref<SceneObject> object;
    Ref<Component> component;  // enabled: the one switched; alpha: the tinted one
  };
  const AnimState* state() const;
  void Enter(int index);
  void Bind();
  void Write();
  // False when an event moved the animator to another state or destroyed it.
  bool FireEvents(double from, double to, bool inclusive);
  SceneObject* Resolve(const std::string& path) const;

  int current_ = -1;
  double time_ = 0;  // summed in double, so an event on a frame boundary fires in that frame
  int loops_ = 0;
  bool entered_ = false;  // the next step also fires events at exactly its start time
  bool held_ = false;     // ended without a way on: the last pose stays and nothing more is written
  uint64_t epoch_ = 0;    // counts state entries, so a step notices that an event moved it on
  std::vector<Binding> bindings_;
  std::vector<std::string> triggers_;
};

}  // namespace engine
