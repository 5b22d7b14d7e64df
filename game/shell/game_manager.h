#pragma once
// The owner of progress: one plain object for the whole run, made on first use. It initialises the save store on the
// first start and migrates old saves, answers what the current level is, reacts to the menus' notifications by
// moving the player between scenes through the black cover, and carries the few run-time values several scenes share.
//
// Every change of progress is followed by a Save() of the store. It is not a scene component: it must never hold a
// raw pointer into a scene, only Refs.
//
// Until every room is built, the build ends somewhere: Play and Next never ask for a level the build lacks. They tell
// the player that more levels are coming and then lead on to the level selector, where the built levels can be
// played again; they never drop the player silently on the main menu.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/shell/constants.h"
#include "game/shell/game_enums.h"
#include "game/shell/utils.h"

namespace engine {
class AudioSource;
class Image;
class SceneObject;
}  // namespace engine

namespace game {

// One line of the credits page: the template that shows it, its text and the alternative-font flag.
struct InfoLine {
  std::string templateName;
  std::string text;
  bool arial = false;
};

class GameManager {
  friend void ResetStatics();  // releases the instance

 public:
  // The instance; made on first use (which initialises the store and may bring in the boot scene).
  static GameManager& Instance();
  static bool inited;                      // true once the instance has begun to be made
  static OPENED_LEVEL openedLevelType;     // kind of the level last started
  static float storedSecondsSinceStartup;  // real time at the last analytics event

  GameState gameState = GameState::STARTING;
  bool isLowDevice = false;
  engine::Color bloodColor = Constants::BLOOD_COLOR.ToColor();
  int totalMonstersKilled = 0;
  bool bossLevelWasReseted = false;
  int tempPreviousRoomNum = 0;
  int tempPreviousLevelNum = 0;
  int tempPreviousEliminatorLevelNum = 0;
  bool resultWasImproved = false;
  std::vector<InfoLine> infoPageData;

  void InitGameManager();
  void InitSaves();
  void InitProgress();
  void PrepareInfoPage();

  // Notification handlers (the argument is ignored).
  void PlayGameHandler(engine::SceneObject* sender);
  void StartLevel(engine::SceneObject* sender);
  void OpenRoomSelectorFromMainMenu(engine::SceneObject* sender);
  void BackToTheMainMenuFromRoomSelector(engine::SceneObject* sender);
  void BackToRoomSelectorFromLevelSelector(engine::SceneObject* sender);
  void RoomOpened(engine::SceneObject* sender);
  void BackToLevelSelectorFromLevel(engine::SceneObject* sender);

  void LoadLevelSelector();
  // The black cover fades in with its label, then the scene loads ("_mainMenu" for an empty name); with withFadeOut
  // the cover fades out right after, otherwise it stays until the new scene removes it.
  void FadeInAndLoadScene(const std::string& sceneToLoadAfter, bool withFadeOut);
  void StartCurrentLevel();
  // Records the result of the current level (a skip stores the skip result and sends no win event).
  void LevelPassed(bool skip, bool skip3);
  // What follows a passed room level: the next level, or the boss video after a room's last one.
  void StartNextLevel();
  void StartCurrentEliminatorLevel();
  void StartNextEliminatorLevel();
  LevelState GetCurrentLevelState() const;
  void QuitGameHandler();
  // Shows the two sound settings on two switch images: on is ENABLED_COLOR with the "off" child hidden, anything
  // else HALF_ENABLED_COLOR with "off" shown.
  static void ValidateMusicSoundButtons(engine::Image* musicButton, engine::Image* soundButton);
  // Plays the source when it is set (a level object's sound that may be missing from its scene).
  static void PlaySound(engine::AudioSource* audioSource);

  // The build has levels for the room. The store may open a room before its levels ship (the one after the last
  // room of the build), so an open room is not yet one the player can enter.
  static bool RoomInBuild(int room);
  // Puts the "more levels are coming" box over whatever screen is up, with the buttons of the panels under it
  // switched off, and runs goOn once when the player closes it. Only one box at a time: a second call while it is
  // up does nothing. When the box cannot be made, goOn runs at once, so the player is never left without a way on.
  void TellLevelsComing(std::function<void()> goOn);

  // The state a room level earns with s balls fired (a count equal to a threshold earns the better state).
  static LevelState EarnedState(int shots, int bombs2Sculls, int bombs3Sculls, int bombsMedal);

 private:
  static std::unique_ptr<GameManager>& Slot();
  // The scene when the build has it, else the main menu (with the missing scene logged).
  static std::string SceneOrMainMenu(const std::string& scene);
  static LevelTables Tables();
  // Rooms ship a few levels at a time. Passing what was the last level of a room completed it, so the level after
  // it stayed closed: on every start each level of the build whose predecessor in its room is passed is opened, and
  // a room after a passed room is opened as that pass would have. Only CLOSED is ever raised: results, the room's
  // PASSED (its boss video was earned) and the current level are kept. The current level is not pulled back to a
  // room's new levels: it is the one after the level last passed or chosen, and a player who moved on may be
  // playing a later room; the level selector offers the new levels.
  static void OpenLevelsTheBuildAdded();
  // "To fade to a scene": the cover with its label, then the scene, then the cover goes.
  void FadeTo(const std::string& scene);
  // The scene name of the level that Play starts ("2-15").
  static std::string CurrentLevelScene();
  // A room has just been completed: its boss video comes next, then the room selector moves on to the next room
  // (or the final win screen). Without the video in the build, straight to where it leads.
  void ToTheBossVideo(int room);
  // Past the last level of the build: the level selector of the room, or of the nearest built room below it.
  void GoOnAfterTheBuild(int room);

  engine::Ref<engine::SceneObject> levelsComingBox_;
};

const char* GameStateName(GameState state);

}  // namespace game
