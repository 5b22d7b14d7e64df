#pragma once
// The hub of a level scene, published as levelController while the level lives: it counts the monsters still
// alive and the bombs fired, decides that the level is won and runs the night-to-day show that follows, opens and
// closes the pause menu, carries out next level, back and restart, watches for a player who got stuck, and plays
// the level's ambient, fire and win loops. It creates the HUD and holds the cannon.
//
// Every other component of a level reaches it through levelController and tests it for presence first: a level
// being left never leaves a stale one behind (both resets, going back and OnDestroy clear it).
//
// The cannon lock: locked on creation and 0.3 s after unlocked ("_CanControlCannon"); the locks of the pause menu,
// the stuck box and the win cancel that pending unlock by name, so an unlock scheduled before them never fires
// after them. The boss-level operations arrive with the bosses.
//
// The win show (level_win_sequence.cpp) is a chain of delayed calls by name: "_CanSkipWinProcess" 1 s after the
// last death, "_Sunrise", "_BacksDay", "_ShowWinPanel". A tap once skipping is allowed cancels the rest of the
// chain and shows the win panel at once; the layers stay as the tap found them.
//
// The three loops (ambient, fire, win jingle) each have at most one fade running: stopping a loop first stops its
// running fade. Fades and delayed calls count game time, so they wait while the game clock is stopped.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/field_types.h"
#include "game/shell/game_enums.h"

namespace game {

class CannonController;
class LastTouchController;
class LevelUIController;
class MessageBoxController;
class MonstrController;

enum class AmbientType { NIGHT_1, NIGHT_2, WIND, RAIN, VOLCANO };

class LevelController : public engine::Component {
 public:
  static engine::Ref<LevelController> levelController;
  static int secondsSpentOnLevel;  // counted by the root object, in real seconds
  static int resetCounter;         // resets of the current level in a row from the pause menu

  // Set in the level scene.
  bool bossLevel = false;
  bool eliminatorLevel = false;
  bool tutorialLevel = false;
  bool canSkipLevel = true;
  AmbientType ambientType = AmbientType::NIGHT_1;
  // Balls fired up to these counts earn two skulls, three skulls, three skulls and the medal.
  int bombs2Sculls = 5;
  int bombs3Sculls = 3;
  int bombsMedal = 1;
  float levelCameraSize = 0;
  float levelCameraPosX = 0;
  float bossHealthBarY = 4.3f;
  float scaleForPauseButtonArea = 1;
  float moonTime = 0;
  float sunTime = 0;
  float delayBeforeBackLight = 0;
  float backLightTime = 0;
  float pauseAfterlastDeadBeforeSunrise = 3;
  float pauseAfterStartBackLightBeforeWinPanel = 4;
  float delayBeforeCheckStuck = 5;
  engine::Ref<MonstrController> stuckMonsterLive;
  engine::TemplateRef stuckMessageBoxPrefab;
  engine::TemplateRef levelUIPrefab;
  engine::TemplateRef pauseMenuPrefab;
  engine::TemplateRef winPanelPrefab;
  engine::TemplateRef ratingPanelPrefab;
  engine::TemplateRef thanksBoxPrefab;
  engine::TemplateRef lastTouchPrefab;
  engine::Ref<engine::AudioSource> levelControllerAS;
  engine::Ref<engine::AudioSource> ambientAS;
  engine::Ref<engine::AudioSource> fireAS;
  engine::Ref<engine::AudioSource> eliminatorTapAS;
  engine::AssetPath winKoko;
  engine::AssetPath night_1_ambient_clip;
  engine::AssetPath night_2_ambient_clip;
  engine::AssetPath wind_ambient_clip;
  engine::AssetPath rain_ambient_clip;
  engine::AssetPath volcano_ambient_clip;
  float speedOfStopAS = 0.05f;

  // Run time, read by others.
  LevelState earnedLevelState = LevelState::OPENED;  // what the game manager stored for this attempt
  bool isSunriseStarted = false;
  bool winScreenShowed = false;
  engine::Ref<LastTouchController> lastTouchController;  // made by the cannon on its first shot
  engine::Ref<MessageBoxController> stuckMessageBox;     // the open stuck box, or none

  bool IsLevelPassed() const { return _levelPassed; }
  int GetShotedBombs() const { return _shotedBombs; }
  int GetCollectedBombs() const { return _collectedBombs; }
  int totalMonsters() const { return _totalMonsters; }
  CannonController* cannon() const;
  LevelUIController* levelUI() const;
  engine::SceneObject* pauseMenu() const { return _pauseMenu.get(); }
  engine::SceneObject* winPanel() const { return _winPanel.get(); }

  void CollectEliminatorBomb(int pBombs);
  void SetLevelHasFire();
  void SetRainObject(engine::SceneObject* rain);
  void ShootFromHandTap(engine::Vec3 pos, engine::Vec3 posVisual);
  void ShakeSky();
  void ShakeBackground();
  void CheckForLevelStuck();
  void ResetLevelHandler();
  void ResetLevelHandlerFromWinScreen();
  void InstantPauseMenu();
  void DEBUG_LevelPassed();
  void ShakeHealthBar();
  void UpdateLifeOfBoss(engine::SceneObject* sender = nullptr);
  // The level is won (the last monster died): stores the result and starts the win show. Once per level.
  void LevelPassed();

  // Adds to destinationObject a new component of the given one's own kind, every field of the given one copied
  // into it, and returns it: nullptr, with the error logged, for a kind that no file can name.
  static engine::Component* CopyComponent(const engine::Component& component, engine::SceneObject& destinationObject);
  template <class T>
  static T* CopyComponent(const T& component, engine::SceneObject& destinationObject) {
    // The copy is of the original's own kind, so of T or a kind derived from it.
    return static_cast<T*>(CopyComponent(static_cast<const engine::Component&>(component), destinationObject));
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Notification handlers.
  void OpenPauseMenu(engine::SceneObject* sender);
  void ClosePauseMenu(engine::SceneObject* sender);
  void NextLevelHandler(engine::SceneObject* sender);
  void BackToLevelSelectorHandler(engine::SceneObject* sender);
  void ShootCannonHandler(engine::SceneObject* sender);
  void DeadMonster(engine::SceneObject* sender);
  void ExplosionOfBomb(engine::SceneObject* sender);
  // Binds or unbinds all eight handlers.
  void SetNotificationHandlers(bool add);

  void FindBackgrounds();
  void StartAmbientAndMusic();
  // Wakes the first top object tagged "Rain" and starts its rain (a level whose ambience is rain).
  void StartRain();
  void ShowPauseMenu(bool dropDown);
  void LockCannon();
  void CanControlCannon();
  void CheckForLevelStuckActual();
  void CloseLevelStuckMessageBox();
  void ResetLevel(bool fromWinScreen);
  void SetLevelPaused(bool paused, bool instant);
  void Post(const char* notification);

  // The loops: start restores the scene's volume and plays from the start; stop fades the volume out.
  enum class Loop { Ambient, Fire, Win };
  void StartLoop(Loop loop);
  void StopLoop(Loop loop);
  engine::AudioSource* SourceOf(Loop loop) const;
  engine::Routine FadeLoop(engine::Ref<engine::AudioSource> source);
  void CheckSoundsFireAndAmbient();
  void StopAmbient();

  // The win show (level_win_sequence.cpp).
  void StartWinSequence();
  void CanSkipWinProcess();
  void Sunrise();
  void BacksDay();
  void ShowWinPanel();
  void SkipWinProcess();
  void UpdateWinSequence();
  void StopMusic();

  int _totalMonsters = 0;
  int _shotedBombs = 0;
  int _collectedBombs = 0;
  bool _levelPassed = false;
  bool _levelHasFire = false;
  bool _isSunrising = false;
  bool _canSkipWinProcess = false;
  engine::Ref<CannonController> _cannonScript;
  engine::Ref<engine::SceneObject> _levelUI;
  engine::Ref<LevelUIController> _levelUIController;
  engine::Ref<engine::SceneObject> _pauseMenu;
  engine::Ref<engine::SceneObject> _winPanel;
  engine::Ref<engine::SpriteRenderer> _backNightRenderer;
  engine::Ref<engine::SpriteRenderer> _backDayRenderer;
  engine::Ref<engine::SpriteRenderer> _skyNightRenderer;
  engine::Ref<engine::SpriteRenderer> _skyDayRenderer;
  engine::Ref<engine::SceneObject> _theMoon;
  engine::Ref<engine::SceneObject> _theSun;
  engine::Vec3 _endPointOfMoon;
  engine::Vec3 _endPointOfSun;
  engine::Vec3 oldBackPosition;
  float oldAmbientAsVolume = 1;
  float oldFireAsVolume = 1;
  float oldLevelAsVolume = 1;
  engine::Ref<engine::SceneObject> _rainObject;
  bool handlersAdded_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::AmbientType> {
  static constexpr std::array<std::pair<std::string_view, game::AmbientType>, 5> values{
      {{"NIGHT_1", game::AmbientType::NIGHT_1},
       {"NIGHT_2", game::AmbientType::NIGHT_2},
       {"WIND", game::AmbientType::WIND},
       {"RAIN", game::AmbientType::RAIN},
       {"VOLCANO", game::AmbientType::VOLCANO}}};
};
