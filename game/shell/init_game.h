#pragma once
// The persistent root of the run (on the boot scene's root object): counts the levels of the build, fits the game
// camera, creates the game manager, pauses and resumes game time, offers one delayed-call slot, counts real seconds
// spent in a level, and chooses the first screen (consent or logo).
//
// A second root (the boot scene loaded again) stays inert: it neither counts nor registers anything. Never reach the
// root through anything but Instance: it is the only one that acts.
#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "game/shell/utils.h"

namespace game {

// The build settings asset.
struct CompilatorDefinerSymbols {
  bool isPrisonBuild = false;
  static void Describe(engine::RecordTable<CompilatorDefinerSymbols>& t) {
    t.Field("isPrisonBuild", &CompilatorDefinerSymbols::isPrisonBuild);
  }
};

class InitGame : public engine::Component {
 public:
  static engine::Ref<InitGame> Instance;
  static engine::Ref<engine::Camera> cameraGame;
  static bool isPaused;
  static bool DEBUG;
  static bool CANUSECHEATS;
  // Set by the command line: this run is a prison build whatever the boot scene's settings say.
  static bool forcePrisonBuild;

  CompilatorDefinerSymbols buildSettings;
  std::map<int, int> roomsWithLevelCount;
  int cannonLevelCount = 0;
  int eliminatorLevelCount = 0;
  bool levelPaused = false;
  bool dontStartMusicWhenValidation = false;

  bool isPrisonBuild() const { return buildSettings.isPrisonBuild || forcePrisonBuild; }
  LevelTables levelTables() const { return {roomsWithLevelCount, cannonLevelCount, eliminatorLevelCount}; }

  // Covers the screen, loads the scene, and uncovers it again when fadeOut is set.
  void FadeIn(const std::string& sceneName, bool fadeOut, bool withLabel);
  void FadeOut();
  void PauseGameFunc();
  void ResumeGameFunc(bool withCheckLevelPause);
  // Runs the action once after pDelay seconds of game time. One slot: a second call before the first has run
  // replaces the action, and both scheduled calls then run the second action.
  void InvokeCall(std::function<void()> pAction, float pDelay);

  void Awake() override;  // Init
  void OnApplicationPause(bool pauseStatus) override;

  void PauseGame(engine::SceneObject* sender);
  void ResumeGame(engine::SceneObject* sender);

 private:
  void InvokeCallFunc();
  engine::Routine CountSecondsRoutine();

  std::function<void()> actionForInvoke_;
};

}  // namespace game
