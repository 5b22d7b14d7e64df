/*
 * Gives tests a trace of the engine's calls: a Recorder sends its hooks through Note(), which
 * appends to the one list that Journal() returns. The list lives as long as the process and is not
 * emptied here, so a test must clear it before reading an order from it.
 */
#pragma once
// A component that writes every lifecycle call it gets into one shared journal, for tests of call order.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/scene/component_registry.h"

namespace testing_support {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public engine::Component {
 public:
  std::string label;
  engine::Ref<engine::SceneObject> buddy;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Update() override {
    if (recordUpdates) Note("Update");
  }
  void FixedUpdate() override {
    if (recordFixedUpdates) Note("FixedUpdate");
  }
  void Ping() { Note("Ping"); }

  // Off by default, so that per-frame entries do not bury the one-time calls.
  bool recordUpdates = false;
  bool recordFixedUpdates = false;

  static void Register(engine::ComponentRegistry& registry) {
    registry.Register<Recorder>("Recorder")
        .Field("label", &Recorder::label)
        .Field("buddy", &Recorder::buddy)
        .Method("Ping", &Recorder::Ping);
  }

 private:
  // With the label "a", Awake() adds "a:Awake". The label is read at the moment of the call, so
  // before it is set the entry is ":Awake".
  void Note(const char* what) { Journal().push_back(label + ":" + what); }
};

}  // namespace testing_support
