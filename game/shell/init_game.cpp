/*
 * Sets up the run's root object and holds its control of time and screens. Awake does the whole
 * set-up in one pass, and its order matters: the level counts are filled before the game manager
 * is made, and the save store is read only after that, since making the manager initialises it.
 * Later work arrives through notifications, direct calls or the application's pause event, and
 * pausing ends in one shared pair, isPaused and the time scale. Scene changes go through the cover
 * when there is one.
 */
#include "game/shell/init_game.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/scene/fields.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"

namespace game {

engine::Ref<InitGame> InitGame::Instance;
engine::Ref<engine::Camera> InitGame::cameraGame;
bool InitGame::isPaused = false;
bool InitGame::DEBUG = false;
bool InitGame::CANUSECHEATS = true;
bool InitGame::forcePrisonBuild = false;

void InitGame::Awake() {
  if (Instance) return;  // a second root stays inert
  Instance = this;
  isPaused = false;

  LevelTables tables = Utils::CountLevels(Scenes().buildScenes());
  roomsWithLevelCount = tables.roomsWithLevelCount;
  cannonLevelCount = tables.cannonLevelCount;
  eliminatorLevelCount = tables.eliminatorLevelCount;
  for (const auto& [room, count] : roomsWithLevelCount) {
    engine::log::Info("Cannon levels count by rooms: {}:{}", room, count);
  }
  engine::log::Info("Eliminator levels count: {}", eliminatorLevelCount);

  if (engine::SceneObject* cameraObject = object().FindChild("Camera")) {
    cameraGame = cameraObject->GetComponent<engine::Camera>();
  }
  if (engine::Camera* camera = cameraGame.get()) {
    camera->orthographicSize = Utils::GetSizeForCamera();
  } else {
    engine::log::Error("the root object has no child \"Camera\" with a camera");
  }

  // Must come before the first scene load below, or that load would take the root away with its
  // callbacks and running routine.
  Engine().world().DontDestroyOnLoad(object());

  // Read before Instance(), which sets the flag. If the manager came first, its maker has already
  // begun the run, so no first screen is loaded over it.
  const bool managerExisted = GameManager::inited;
  if (!managerExisted) GameManager::Instance();

  auto& nc = NotificationCenter::getI();
  nc.addCallback(Constants::PAUSE_COUNTER_NOTIFY, NotificationCenter::Callback::Bind(this, &InitGame::PauseGame));
  nc.addCallback(Constants::RESUME_COUNTER_NOTIFY, NotificationCenter::Callback::Bind(this, &InitGame::ResumeGame));

  StartRoutine(CountSecondsRoutine(), "CountSeconds");

  auto& store = Store();
  // A prison build records the consent as shown, so the choice below goes to the logo.
  if (isPrisonBuild() && !store.HasKey(Constants::CONSENT_PANEL_SHOWN_KEY)) {
    store.SetInt(Constants::CONSENT_PANEL_SHOWN_KEY, 1);
    store.Save();
  }
  if (!managerExisted) {
    Scenes().Load(store.HasKey(Constants::CONSENT_PANEL_SHOWN_KEY) ? "_QuorvaneLogo" : "_GDPR");
  }
}

// Counts through menus and pauses too, because real seconds ignore a time scale of 0.
engine::Routine InitGame::CountSecondsRoutine() {
  while (true) {
    ++LevelController::secondsSpentOnLevel;
    co_await engine::WaitRealSeconds{1.0};
  }
}

void InitGame::FadeIn(const std::string& sceneName, bool fadeOut, bool withLabel) {
  if (LoadingScreenController* cover = loadingScreenController.get()) {
    cover->FadeIn(sceneName, fadeOut, withLabel);
  } else {
    Scenes().Load(sceneName);  // a root without a cover still moves on
  }
}

void InitGame::FadeOut() {
  if (LoadingScreenController* cover = loadingScreenController.get()) cover->FadeOut();
}

// Pauses are not counted: one resume undoes two pauses.
void InitGame::PauseGame(engine::SceneObject*) {
  isPaused = true;
  Engine().time().timeScale = 0;
}

void InitGame::ResumeGame(engine::SceneObject*) {
  isPaused = false;
  Engine().time().timeScale = 1;
}

void InitGame::PauseGameFunc() {
  PauseGame(nullptr);
}

// With the check, time restarts only when a level controller exists and the state is not PAUSE;
// without it, always.
void InitGame::ResumeGameFunc(bool withCheckLevelPause) {
  if (!withCheckLevelPause ||
      (LevelController::levelController && GameManager::Instance().gameState != GameState::PAUSE)) {
    ResumeGame(nullptr);
  }
}

void InitGame::InvokeCall(std::function<void()> pAction, float pDelay) {
  actionForInvoke_ = std::move(pAction);
  CallLater("_InvokeCallFunc", pDelay, [this] { InvokeCallFunc(); });
}

// The action stays stored after it runs, so whatever it captured lives until the next InvokeCall
// replaces it.
void InitGame::InvokeCallFunc() {
  // Runs whatever is stored now: a later InvokeCall has replaced the action for both pending calls.
  if (actionForInvoke_) actionForInvoke_();
}

void InitGame::OnApplicationPause(bool pauseStatus) {
  if (Instance.get() != this) return;
  // Only a running level stops; a level paused through its menu must stay paused when the application returns.
  if (!LevelController::levelController || GameManager::Instance().gameState != GameState::LEVEL) return;
  if (pauseStatus) {
    PauseGame(nullptr);
  } else {
    ResumeGame(nullptr);
  }
}

void CompilatorDefinerSymbols::Describe(engine::RecordTable<CompilatorDefinerSymbols>& t) {
  t.Field("isPrisonBuild", &CompilatorDefinerSymbols::isPrisonBuild);
}

}  // namespace game
