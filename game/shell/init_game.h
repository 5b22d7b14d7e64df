#pragma once
// The persistent root of the run (on the boot scene's root object): counts the levels of the build, fits the game
// camera, creates the game manager, pauses and resumes game time, offers one delayed-call slot, counts real seconds
// spent in a level, and chooses the first screen (consent or logo). It also owns the music and the interface sounds:
// one music source for the whole run (so music goes on across scenes), and the mixer snapshot that the two sound
// settings and a paused level select.
//
// A second root (the boot scene loaded again) stays inert: it neither counts nor registers anything. Never reach the
// root through anything but Instance: it is the only one that acts.
#include <functional>
#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_types.h"
#include "game/shell/audio_types.h"
#include "game/shell/loading_screen_controller.h"
#include "game/shell/utils.h"

namespace game {

// The build settings asset.
struct CompilatorDefinerSymbols {
  bool isPrisonBuild = false;
  static void Describe(engine::RecordTable<CompilatorDefinerSymbols>& t);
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

  engine::Ref<LoadingScreenController> loadingScreenController;
  CompilatorDefinerSymbols buildSettings;
  std::map<int, int> roomsWithLevelCount;
  int cannonLevelCount = 0;
  int eliminatorLevelCount = 0;
  // A level's pause menu or stuck message is up (the level controller keeps it): the paused mixes.
  bool levelPaused = false;
  // Re-applying the settings must not restart stopped music: from a win to the next screen, a boss level
  // before its fight, a boss video over the room selector.
  bool dontStartMusicWhenValidation = false;
  // The last night and day level backgrounds, kept across scenes so that a restart never reads the file again.
  std::string loadedBackOfLevelName;
  std::string loadedBackOfLevelDayName;
  engine::SpriteRef loadedTextureBackOfLevel;
  engine::SpriteRef loadedTextureBackOfLevelDay;

  // Sound.
  engine::Ref<engine::AudioSource> musicAS;
  engine::Ref<engine::AudioSource> uiSoundsAS;
  std::vector<MusicAudioClip> musicAudioClips;
  std::vector<UIAudioClip> uiAudioClips;
  std::string allEnableSnapshot = "allEnable";
  std::string allEnablePausedSnapshot = "allEnablePaused";
  std::string UIOnGameOnMusicOffSnapshot = "UIOnGameOnMusicOff";
  std::string UIOnGameOnMusicOffPausedSnapshot = "UIOnGameOnMusicOffPaused";
  std::string UIOnGameOffMusicOnSnapshot = "UIOnGameOffMusicOn";
  std::string UIOnGameOffMusicOnPausedSnapshot = "UIOnGameOffMusicOnPaused";
  std::string AllOffSnapshot = "AllOff";
  float maxMusicVolume = 1;
  std::string tempAudioClip;  // the track last asked for
  bool musicOn = false;
  bool gameSoundsOn = false;
  bool uiSoundsOn = false;

  void PlayUISound(UISoundType pUISoundName);
  void PlayMusic(MusicType pMusicType, bool pInstant);
  void PreloadMusic(MusicType pMusicType);
  void PlayMenuMusicAfterPause(float pPause);
  void StopMusicDelay();
  void SetAudioState(bool pInstant);
  void MusicSwitchHandler();
  void SoundSwitchHandler();
  void SetMusicAndSoundFromSettings();
  // The snapshot the flags select, or empty when the two sound flags disagree (nothing changes then).
  std::string SnapshotFor() const;
  // The seven snapshots this root switches between.
  std::vector<std::string> SnapshotNames() const {
    return {allEnableSnapshot,
            allEnablePausedSnapshot,
            UIOnGameOnMusicOffSnapshot,
            UIOnGameOnMusicOffPausedSnapshot,
            UIOnGameOffMusicOnSnapshot,
            UIOnGameOffMusicOnPausedSnapshot,
            AllOffSnapshot};
  }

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
  void Start() override;  // sound start-up
  void OnApplicationPause(bool pauseStatus) override;

  void PauseGame(engine::SceneObject* sender);
  void ResumeGame(engine::SceneObject* sender);

 private:
  void InvokeCallFunc();
  engine::Routine CountSecondsRoutine();
  void PlayMainMenuMusiaAfterPause();
  void ChangeMusic();
  engine::Routine FadeInMusic();
  const MusicAudioClip* FindMusic(MusicType type) const;

  std::function<void()> actionForInvoke_;
};

}  // namespace game
