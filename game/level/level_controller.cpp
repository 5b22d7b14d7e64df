/*
 * Runs a level scene from load to exit. Awake resets the counters shared between levels, finds the
 * cannon, counts the monsters and looks up the backgrounds. Start then builds the HUD, binds the
 * notification handlers, starts the sound and frames the camera. From there notifications drive
 * most of the work (shots, deaths, pause, leaving), while Update polls input and advances the win
 * show. GameState in the GameManager decides which actions are open at a given moment. Every way
 * out clears the static levelController first, so that handlers and Update of a level being left
 * stop acting.
 */
#include "game/level/level_controller.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tween.h"
#include "game/actors/fire_controller.h"
#include "game/actors/flying_thing.h"
#include "game/actors/monstr_controller.h"
#include "game/actors/piece_controller.h"
#include "game/clips/static_movie_clip.h"
#include "game/decor/decor_animation_controller.h"
#include "game/environment/moon_dummy.h"
#include "game/environment/rain_controller.h"
#include "game/environment/sun_dummy.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/cannon_controller.h"
#include "game/level/last_touch_controller.h"
#include "game/level/level_ui_controller.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/message_box_controller.h"
#include "game/menus/panel_base.h"
#include "game/menus/pause_menu_controller.h"
#include "game/services/game_event_manager.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"
#include "game/shell/utils.h"

namespace game {

engine::Ref<LevelController> LevelController::levelController;
int LevelController::secondsSpentOnLevel = 0;
int LevelController::resetCounter = 0;

namespace {

// Used at level start and again after the pause menu or the stuck box closes.
constexpr float kCannonUnlockDelay = 0.3f;
constexpr int kPerLevelOrderBase = -30000;
constexpr int kFlyingThingsOrderBase = 10000;  // in front of everything else drawn on their layer
// A box stands for this many deaths in the count that decides the win.
constexpr int kMonstersPerBox = 4;
constexpr float kNightSkyEnlargement = 1.05f;
constexpr double kLoopFadeStep = 0.03;
constexpr engine::Vec3 kBackShake{0.052f, 0.052f, 0};
constexpr float kBackShakeTime = 0.4f;
// Indexed by the Loop enum, so the order must stay Ambient, Fire, Win. Separate names let one
// loop's fade be stopped without touching the others.
constexpr const char* kLoopFades[] = {"ambientFade", "fireFade", "winFade"};

// The whole text has to be a number: "12" gives 12, while "12a", an empty text or a value too
// large for int gives -1. A minus sign is accepted, so "-3" gives -3 and callers test for a result
// above 0.
int ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

engine::SpriteRenderer* RendererOf(engine::SceneObject* object) {
  return object ? object->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
}

// Returns a reference, so assigning to State() changes the GameManager's own state.
GameState& State() {
  return GameManager::Instance().gameState;
}

}  // namespace

CannonController* LevelController::cannon() const {
  return _cannonScript.get();
}
LevelUIController* LevelController::levelUI() const {
  return _levelUIController.get();
}

// Publishes this controller before anything else is looked up, then prepares what Start relies on:
// the cannon, the monster count, the backgrounds and the loops' original volumes.
void LevelController::Awake() {
  GameManager::Instance();
  levelController = this;
  auto& store = Store();
  LevelSelectorController::room = store.GetInt(Constants::CURRENT_ROOM);
  secondsSpentOnLevel = 0;
  InitGame* root = InitGame::Instance.get();
  // A boss level starts no common music in StartAmbientAndMusic, and this tells the root object
  // not to start any either. An ordinary level clears the flag, which the previous level's win may
  // have left set.
  if (root) root->dontStartMusicWhenValidation = bossLevel;

  const std::string& scene = Scenes().activeSceneName();
  if (InitGame::DEBUG) {
    // Any level scene can be started directly: it becomes the current level.
    if (eliminatorLevel) {
      // The number follows a single leading character: a scene named "e12" gives 12. A name of one
      // character or none gives -1 and the stored level stays as it was.
      const int number = scene.size() > 1 ? ParseInt(std::string_view(scene).substr(1)) : -1;
      if (number > 0) {
        store.SetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY, number);
        engine::log::Info("Current eliminator level: {}", number);
      }
    } else if (auto dash = scene.find('-'); dash != std::string::npos) {
      // The name is split at its first dash: "3-12" gives room 3 and level 12. Both parts must be
      // positive numbers, otherwise neither is stored.
      const int room = ParseInt(std::string_view(scene).substr(0, dash));
      const int level = ParseInt(std::string_view(scene).substr(dash + 1));
      if (room > 0 && level > 0) {
        store.SetInt(Constants::CURRENT_ROOM, room);
        store.SetInt(Constants::CURRENT_LEVEL_KEY, level);
      }
    }
  }
  GameManager::openedLevelType = eliminatorLevel ? OPENED_LEVEL::ELIMINATOR : OPENED_LEVEL::CANNON;

  isSunriseStarted = false;
  // These drawing order counters are static and outlive a scene, so each level has to put them
  // back to their base before its objects draw from them.
  FlyingThingController::order = kFlyingThingsOrderBase;
  StaticMovieClip::orderStatic = kPerLevelOrderBase;
  PieceController::order = kPerLevelOrderBase;
  MonstrController::order = kPerLevelOrderBase;
  CannonBallController::order = kPerLevelOrderBase;
  FireController::order = kPerLevelOrderBase;

  auto& world = Engine().world();
  if (engine::SceneObject* cannonObject = world.FindWithTag("Cannon")) {
    _cannonScript = cannonObject->GetComponent<CannonController>();
    // Must come before the unlock is scheduled, because LockCannon cancels any pending
    // "_CanControlCannon" call and would otherwise cancel this one too. On an eliminator level the
    // call still comes but CanControlCannon returns at once.
    LockCannon();
    CallLater("_CanControlCannon", kCannonUnlockDelay, [this] { CanControlCannon(); });
  } else if (!eliminatorLevel) {
    engine::log::Error("level \"{}\": no object tagged \"Cannon\"; nothing can be fired", scene);
  }

  // Three loose monsters and two boxes give 3 + 4 * 2 = 11. DeadMonster takes one off for each
  // death notification, so the level is won only after all eleven.
  _totalMonsters = static_cast<int>(world.FindObjectsWithTag("Monster").size()) +
                   kMonstersPerBox * static_cast<int>(world.FindObjectsWithTag("MonstersBox").size());
  engine::log::Info("total monsters on level: {}", _totalMonsters);
  const auto& app = Engine().app();
  engine::log::Info("Screen size: {}, {}", app.screenWidth(), app.screenHeight());

  if (root) root->ResumeGameFunc(false);
  FindBackgrounds();

  // The volumes set in the scene are remembered before any fade lowers them, since StartLoop
  // restores them on each start. This has to happen before Start, which already plays the ambient
  // loop.
  if (engine::AudioSource* s = ambientAS.get()) oldAmbientAsVolume = s->volume();
  if (engine::AudioSource* s = fireAS.get()) oldFireAsVolume = s->volume();
  if (engine::AudioSource* s = levelControllerAS.get()) oldLevelAsVolume = s->volume();
}

// Finds the layers and bodies of the night-to-day show and puts them in their night state.
// Whatever is not found leaves its reference empty.
void LevelController::FindBackgrounds() {
  auto& world = Engine().world();
  engine::SceneObject* backNight = world.FindWithTag("BackNight");
  if (!backNight) {
    engine::log::Error("level \"{}\": no object tagged \"BackNight\" (the night background every level needs)",
                       Scenes().activeSceneName());
    return;
  }
  _backNightRenderer = RendererOf(backNight);
  // A boss level has no sunrise, so the night background, needed for shaking, is enough.
  if (bossLevel) return;

  _backDayRenderer = RendererOf(world.FindWithTag("BackDay"));
  engine::SceneObject* skyNight = world.Find("Sky_night");
  _skyNightRenderer = RendererOf(skyNight);
  _skyDayRenderer = RendererOf(world.Find("Sky_day"));
  // Night layers are shown and day layers hidden, whatever the scene was saved with.
  if (engine::SpriteRenderer* r = _backNightRenderer.get()) r->SetEnabled(true);
  if (engine::SpriteRenderer* r = _skyNightRenderer.get()) r->SetEnabled(true);
  if (engine::SpriteRenderer* r = _backDayRenderer.get()) r->SetEnabled(false);
  if (engine::SpriteRenderer* r = _skyDayRenderer.get()) r->SetEnabled(false);
  // A little larger, so that its edges never show while the background shakes over it.
  if (skyNight) skyNight->transform().SetLocalScale(skyNight->transform().localScale() * kNightSkyEnlargement);

  MoonDummy* moon = world.FindObjectOfType<MoonDummy>(true);
  SunDummy* sun = world.FindObjectOfType<SunDummy>(true);
  // The two bodies are used as a pair: if either is missing, neither is remembered and the end
  // points are left alone.
  if (!moon || !sun) return;
  _theMoon = &moon->object();
  _theSun = &sun->object();
  for (engine::SceneObject* o : {&moon->object(), &sun->object()}) {
    if (engine::SpriteRenderer* r = RendererOf(o)) r->SetSortingLayerName("Moon");
  }
  moon->object().SetActive(true);
  sun->object().SetActive(false);
  engine::SceneObject* sunEnd = world.Find("EndPointForTheSun");
  engine::SceneObject* moonEnd = world.Find("EndPointForTheMoon");
  // Without its end point a body stays where it rises or sets (its tween goes nowhere) rather than flying to 0.
  _endPointOfSun = sunEnd ? sunEnd->transform().position() : sun->transform().position();
  _endPointOfMoon = moonEnd ? moonEnd->transform().position() : moon->transform().position();
  // The end points are only position markers. They can go now, but not earlier, because their
  // positions are read just above.
  if (sunEnd) Engine().Destroy(sunEnd);
  if (moonEnd) Engine().Destroy(moonEnd);
}

// Runs after Awake and depends on it for the background renderer and the loop volumes. The HUD is
// made before the handlers are bound, so a notification that updates it finds it in place.
void LevelController::Start() {
  auto& world = Engine().world();
  if (engine::SceneObject* workBack = world.Find("work_back")) Engine().Destroy(workBack);

  if (!levelUIPrefab.empty()) {
    _levelUI = Engine().Instantiate(levelUIPrefab);
    if (engine::SceneObject* ui = _levelUI.get())
      _levelUIController = ui->GetComponentInChildren<LevelUIController>();
    if (LevelUIController* hud = _levelUIController.get()) hud->InitUILevel();
  }
  SetNotificationHandlers(true);
  StartAmbientAndMusic();
  Store().Save();
  // The resting position that ShakeSky returns to. It has to be taken before the first shake moves
  // the background.
  if (engine::SpriteRenderer* back = _backNightRenderer.get()) oldBackPosition = back->transform().position();

  if (engine::Camera* camera = InitGame::cameraGame.get()) {
    // The level may ask for a wider view than the screen needs but never a narrower one: with 5
    // from GetSizeForCamera, a level size of 6.5 gives 6.5 and the default 0 gives 5. OnDestroy
    // undoes both the size and the position.
    camera->orthographicSize = std::max(Utils::GetSizeForCamera(), levelCameraSize);
    engine::Transform& t = camera->transform();
    // The depth is kept; only the horizontal position comes from the level.
    t.SetPosition({levelCameraPosX, 0, t.position().z});
  }
  if (!bossLevel) {
    if (LevelUIController* hud = _levelUIController.get()) hud->ShowPauseAfterDelay();
  }
  // The flag is static and is set when a stuck box closes, so a new level must clear it.
  PauseMenuController::shakeResetAndSkipButtons = false;
  if (InitGame* root = InitGame::Instance.get()) root->FadeOut();
}

void LevelController::StartAmbientAndMusic() {
  // Indexed by AmbientType, so the order must match that enum; a new ambience needs an entry in
  // both places.
  const engine::AssetPath* clips[] = {&night_1_ambient_clip, &night_2_ambient_clip, &wind_ambient_clip,
                                      &rain_ambient_clip, &volcano_ambient_clip};
  if (engine::AudioSource* ambient = ambientAS.get()) {
    const engine::AssetPath& clip = *clips[static_cast<int>(ambientType)];
    // With no clip named for the ambience, the source keeps the clip it already has.
    if (!clip.empty()) ambient->SetClip(std::string_view(clip.path));
  }
  if (ambientType == AmbientType::RAIN) StartRain();
  StartLoop(Loop::Ambient);
  // One torch's crackle is enough: several would only stack the same loop louder.
  if (engine::SceneObject* torch = Engine().world().FindWithTag("Torch")) {
    if (DecorAnimationController* decor = torch->GetComponent<DecorAnimationController>()) decor->PlayInfiniteSound();
  }
  InitGame* root = InitGame::Instance.get();
  // The state is set last, once the sound is running. Update accepts the back button only in one
  // of these two states.
  if (bossLevel) {
    State() = GameState::BOSS_LEVEL;
  } else {
    if (root) root->PlayMusic(MusicType::CommonLevel, true);
    State() = GameState::LEVEL;
  }
}

void LevelController::StartRain() {
  const std::string& scene = Scenes().activeSceneName();
  // The rain waits inactive in the scene: only a rainy level wakes it.
  for (engine::SceneObject* top : Engine().world().SceneRoots()) {
    if (top->tag() != "Rain") continue;
    top->SetActive(true);
    if (RainController* rain = top->GetComponent<RainController>()) {
      rain->InitRain();
    } else {
      engine::log::Error("level \"{}\": the object \"{}\" tagged \"Rain\" has no RainController", scene, top->name());
    }
    return;
  }
  engine::log::Warn("level \"{}\": its ambience is rain but no top object is tagged \"Rain\"", scene);
}

// Remembers whether the handlers are bound, so a repeated call does nothing. OnDestroy can
// therefore unbind without knowing whether Start ever ran.
void LevelController::SetNotificationHandlers(bool add) {
  if (add == handlersAdded_) return;
  handlersAdded_ = add;
  using CB = NotificationCenter::Callback;
  // One table serves both binding and unbinding, so a handler added here is also removed on the
  // way out.
  const std::pair<const char*, CB> handlers[] = {
      {Constants::LEVEL_PAUSE_NOTIFY, CB::Bind(this, &LevelController::OpenPauseMenu)},
      {Constants::LEVEL_RESUME_NOTIFY, CB::Bind(this, &LevelController::ClosePauseMenu)},
      {Constants::NEXT_LEVEL_NOTIFY, CB::Bind(this, &LevelController::NextLevelHandler)},
      {Constants::BACK_TO_LEVEL_SELECTOR_FROM_LEVEL, CB::Bind(this, &LevelController::BackToLevelSelectorHandler)},
      {Constants::SHOOT_CANNON_NOTIFY, CB::Bind(this, &LevelController::ShootCannonHandler)},
      {Constants::MONSTER_DEAD_NOTIFY, CB::Bind(this, &LevelController::DeadMonster)},
      {Constants::EXPLOSION_NOTIFY, CB::Bind(this, &LevelController::ExplosionOfBomb)},
      {Constants::UPDATE_ONE_PIECE_OF_LIVE_NOTIFY, CB::Bind(this, &LevelController::UpdateLifeOfBoss)},
  };
  auto& nc = NotificationCenter::getI();
  for (const auto& [name, callback] : handlers) {
    if (add) {
      nc.addCallback(name, callback);
    } else {
      nc.removeCallback(name, callback);
    }
  }
}

void LevelController::Post(const char* notification) {
  NotificationCenter::getI().postNotification(notification, &object());
}

void LevelController::Update() {
  // A controller whose level is being left (a reset or the way back has released it) no longer acts.
  if (levelController.get() != this) return;
  auto& input = Engine().input();
  if (InitGame::DEBUG) {
    if (input.KeyPressed("Space")) {
      // The reset releases levelController, so the rest of this frame's work must be skipped.
      ResetLevelHandler();
      return;
    }
    if (input.KeyPressed("S") && !bossLevel && !isSunriseStarted) Sunrise();
  }
  // Taps sound only while the level is being played: not in the pause menu and not after the win.
  if (eliminatorLevel && !_levelPassed && State() == GameState::LEVEL && input.pointerUp()) {
    GameManager::PlaySound(eliminatorTapAS.get());
  }
  UpdateWinSequence();
  // The back button acts only when the HUD's pause button could be pressed. An open stuck box sets
  // the state to PAUSE, so back does not put a pause menu over it.
  if (input.backPressed() && !_pauseMenu && (State() == GameState::LEVEL || State() == GameState::BOSS_LEVEL)) {
    LevelUIController* hud = _levelUIController.get();
    if (hud && hud->pauseButtonEnabled()) {
      engine::log::Info("back android button pressed");
      if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
      ShowPauseMenu(true);
    }
  }
}

void LevelController::OnDestroy() {
  // The game camera is shared through InitGame, so the level's framing is undone here rather than
  // carried into the next scene.
  if (engine::Camera* camera = InitGame::cameraGame.get()) {
    camera->orthographicSize = Utils::GetSizeForCamera();
    camera->transform().SetPosition({0, 0, camera->transform().position().z});
  }
  // Only clear it if it is still ours: another level's controller may have taken over.
  if (levelController.slotId() == slotId()) levelController = nullptr;
  // Leaving from an open pause menu would otherwise keep the root object marked as paused.
  SetLevelPaused(false, true);
  // The callbacks are bound to this object and must not remain once it is gone.
  SetNotificationHandlers(false);
}

// ---- Counting ----

void LevelController::ShootCannonHandler(engine::SceneObject*) {
  // Two counts are kept: this one for the present attempt, and a stored total that runs across
  // levels.
  ++_shotedBombs;
  auto& store = Store();
  store.SetInt(Constants::TOTAL_BOMBS_SPENT_KEY, store.GetInt(Constants::TOTAL_BOMBS_SPENT_KEY) + 1);
}

void LevelController::DeadMonster(engine::SceneObject*) {
  // Bosses end their level themselves.
  if (!levelController || bossLevel) return;
  ++GameManager::Instance().totalMonstersKilled;
  --_totalMonsters;
  // Deaths reported after the win take the count below zero and come through here again;
  // LevelPassed then returns at its first line.
  if (_totalMonsters <= 0) {
    if (CannonController* c = _cannonScript.get()) c->LevelPassed();
    LevelPassed();
  }
}

// Ends play in a fixed order: the state changes first, then the result is stored, the cannon is
// locked and the win show starts. The notifications go out last, when IsLevelPassed already
// answers true.
void LevelController::LevelPassed() {
  if (_levelPassed) return;
  resetCounter = 0;
  if (InitGame* root = InitGame::Instance.get()) root->dontStartMusicWhenValidation = true;
  // Leaving the LEVEL state also turns off the back button and makes a stuck check that is still
  // pending do nothing.
  State() = GameState::WINNING;
  if (LastTouchController* marker = lastTouchController.get()) marker->activeTouch = false;
  GameManager& gm = GameManager::Instance();
  gm.bossLevelWasReseted = false;
  if (LevelUIController* hud = _levelUIController.get()) hud->DisableButtonPauseHandler();
  gm.LevelPassed(false, false);
  if (eliminatorLevel) {
    auto& store = Store();
    // Bombs collected in the attempt are added to the stored number only here, on a win: 40 stored
    // and 3 collected become 43. A reset or a way out before the win adds none.
    store.SetInt(Constants::ERR_ERR_99112_SYS_KEY, store.GetInt(Constants::ERR_ERR_99112_SYS_KEY) + _collectedBombs);
    store.Save();
  }
  // Also cancels a pending unlock, which would otherwise hand the cannon back during the win show.
  LockCannon();
  _levelPassed = true;
  StartWinSequence();
  Post(Constants::PAUSE_DECOR_SOUND_NOTIFY);
  Post(Constants::LEVEL_COMPLETED_NOTIFY);
}

engine::Component* LevelController::CopyComponent(const engine::Component& component,
                                                  engine::SceneObject& destinationObject) {
  engine::Component* copy = engine::Engine::Current().registry().AddCopy(component, destinationObject);
  if (!copy)
    engine::log::Error("cannot copy a component of \"{}\" onto \"{}\": its kind is not registered",
                       component.object().name(), destinationObject.name());
  return copy;
}

// Only tallies for this attempt; LevelPassed moves the sum into the store.
void LevelController::CollectEliminatorBomb(int pBombs) {
  _collectedBombs += pBombs;
}

void LevelController::SetLevelHasFire() {
  // Several fires may report themselves, but only the first starts the loop. Without this test
  // each one would start it over.
  if (_levelHasFire) return;
  _levelHasFire = true;
  StartLoop(Loop::Fire);
}

void LevelController::SetRainObject(engine::SceneObject* rain) {
  _rainObject = rain;
}

void LevelController::ShootFromHandTap(engine::Vec3 pos, engine::Vec3) {
  if (eliminatorLevel) return;
  CannonController* c = _cannonScript.get();
  // A tap while the cannon is locked is dropped, not kept for later.
  if (c && c->canControl) c->ShootToPoint(pos);
}

// ---- The cannon lock ----

void LevelController::LockCannon() {
  // A lock wins over an unlock scheduled before it.
  CancelCalls("_CanControlCannon");
  if (CannonController* c = _cannonScript.get()) c->canControl = false;
}

void LevelController::CanControlCannon() {
  // The eliminator cannon fires by itself and is never handed to the player.
  if (eliminatorLevel) return;
  if (CannonController* c = _cannonScript.get()) c->canControl = true;
}

// ---- Background shakes ----

void LevelController::ExplosionOfBomb(engine::SceneObject*) {
  ShakeSky();
}

// Shakes the night background on boss and ordinary levels alike, provided the renderers were
// found. An ordinary level also needs the night sky, which shows behind the moving edges.
void LevelController::ShakeSky() {
  engine::SpriteRenderer* back = _backNightRenderer.get();
  if (!back || (!bossLevel && !_skyNightRenderer)) return;
  // A shake may begin while another has the background displaced. Going back to the resting
  // position first keeps repeated explosions from moving it further and further away.
  back->transform().SetPosition(oldBackPosition);
  engine::Tween::ShakePosition(&back->object(), kBackShake, kBackShakeTime);
}

void LevelController::ShakeBackground() {
  // Unlike an explosion, which calls ShakeSky directly, this request is ignored on boss levels.
  if (!bossLevel) ShakeSky();
}

void LevelController::ShakeHealthBar() {
  if (LevelUIController* hud = _levelUIController.get()) hud->ShakeHealthBar();
}

void LevelController::UpdateLifeOfBoss(engine::SceneObject*) {
  if (LevelUIController* hud = _levelUIController.get()) hud->UpdateLivesofBoss();
}

// ---- Pause menu ----

void LevelController::SetLevelPaused(bool paused, bool instant) {
  if (InitGame* root = InitGame::Instance.get()) {
    root->levelPaused = paused;
    root->SetAudioState(instant);
  }
}

void LevelController::OpenPauseMenu(engine::SceneObject*) {
  ShowPauseMenu(true);
}

// The same pause as OpenPauseMenu, but the panel is told not to drop down.
void LevelController::InstantPauseMenu() {
  ShowPauseMenu(false);
}

// Opens at most one menu at a time, then stops play: state, cannon, sound and counters.
// ClosePauseMenu reverses these steps.
void LevelController::ShowPauseMenu(bool dropDown) {
  if (_pauseMenu) return;
  State() = GameState::PAUSE;
  if (!pauseMenuPrefab.empty()) _pauseMenu = Engine().Instantiate(pauseMenuPrefab);
  if (engine::SceneObject* menu = _pauseMenu.get()) {
    if (PanelBase* panel = menu->GetComponentInChildren<PanelBase>(true)) panel->shouldDropDown = dropDown;
  }
  // If the menu opens 0.1 s after the last one closed, the unlock due 0.2 s later is cancelled
  // here. An eliminator cannon is never unlocked, so it needs no lock.
  if (!eliminatorLevel) LockCannon();
  SetLevelPaused(true, true);
  Post(Constants::PAUSE_COUNTER_NOTIFY);
}

void LevelController::ClosePauseMenu(engine::SceneObject*) {
  if (!levelController || !_pauseMenu) return;
  if (PanelBase* panel = _pauseMenu->GetComponentInChildren<PanelBase>(true)) panel->MovePanel(false);
  // The panel is still sliding away, but the reference is dropped at once. A second close then
  // does nothing, and a new menu can be opened.
  _pauseMenu = nullptr;
  CallLater("_CanControlCannon", kCannonUnlockDelay, [this] { CanControlCannon(); });
  SetLevelPaused(false, false);
  Post(Constants::RESUME_COUNTER_NOTIFY);
  // The sound setting is read again because it may have changed while the menu was open.
  CheckSoundsFireAndAmbient();
  State() = bossLevel ? GameState::BOSS_LEVEL : GameState::LEVEL;
}

// ---- Leaving and restarting ----

void LevelController::NextLevelHandler(engine::SceneObject*) {
  GameManager& gm = GameManager::Instance();
  if (eliminatorLevel) {
    gm.StartNextEliminatorLevel();
  } else {
    gm.StartNextLevel();
  }
}

void LevelController::BackToLevelSelectorHandler(engine::SceneObject*) {
  if (InitGame* root = InitGame::Instance.get()) root->ResumeGameFunc(false);
  // An eliminator level loads its selector scene directly; for other levels a notification
  // announces the return.
  if (eliminatorLevel) {
    GameManager::Instance().FadeInAndLoadScene("_levelsEliminatorSelector", true);
  } else {
    Post(Constants::BACK_TO_LEVEL_SELECTOR_NOTIFY);
  }
  // Cleared before the destroy request, so that nothing reaches this controller in between. The
  // camera, the pause flag and the handlers are put right by OnDestroy.
  if (levelController.slotId() == slotId()) levelController = nullptr;
  Engine().Destroy(this);
}

void LevelController::ResetLevelHandler() {
  ResetLevel(false);
}

void LevelController::ResetLevelHandlerFromWinScreen() {
  ResetLevel(true);
}

// Restarts the level from the pause menu or from the win screen. The two differ in which level is
// current, whether the reset is counted and whether a pause has to be lifted.
void LevelController::ResetLevel(bool fromWinScreen) {
  GameManager& gm = GameManager::Instance();
  auto& store = Store();
  if (fromWinScreen) {
    // The win has already made the next level current: put back the one just won.
    if (eliminatorLevel) {
      store.SetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY, gm.tempPreviousEliminatorLevelNum);
    } else {
      // After a win on level 3-12 the stored level may already be 3-13; the values kept by the
      // GameManager bring back 3-12, which StartCurrentLevel below then loads.
      store.SetInt(Constants::CURRENT_ROOM, gm.tempPreviousRoomNum);
      store.SetInt(Constants::CURRENT_LEVEL_KEY, gm.tempPreviousLevelNum);
    }
  }
  if (InitGame* root = InitGame::Instance.get()) root->ResumeGameFunc(false);
  // Replaying a level already won is not a failed attempt. The count is static, so it survives the
  // reload, and LevelPassed sets it back to 0.
  if (!fromWinScreen) ++resetCounter;
  if (!eliminatorLevel) {
    LockCannon();
    if (CannonController* c = _cannonScript.get()) c->StopAnimationOfCannon();
  }
  // Released before the level is started again, so a death or a key press that still arrives is
  // ignored.
  if (levelController.slotId() == slotId()) levelController = nullptr;
  if (!fromWinScreen) SetLevelPaused(false, true);
  engine::log::Info("{}", Scenes().activeSceneName());
  if (eliminatorLevel) {
    gm.StartCurrentEliminatorLevel();
  } else {
    gm.StartCurrentLevel();
  }
}

// ---- Stuck check ----

void LevelController::CheckForLevelStuck() {
  InitGame* root = InitGame::Instance.get();
  if ((root && root->isPrisonBuild()) || stuckMessageBoxPrefab.empty()) return;
  auto& store = Store();
  const int state = store.GetInt(
      Constants::LevelKey(store.GetInt(Constants::CURRENT_ROOM), store.GetInt(Constants::CURRENT_LEVEL_KEY)));
  // Only a level whose stored state is exactly OPENED is checked; any other stored result ends
  // here with nothing scheduled.
  if (state != static_cast<int>(LevelState::OPENED)) return;
  CallLater("CheckForLevelStuckActual", delayBeforeCheckStuck, [this] { CheckForLevelStuckActual(); });
}

void LevelController::CheckForLevelStuckActual() {
  MonstrController* monster = stuckMonsterLive.get();
  // Asked again because the delay leaves time for the monster to die, the level to be won or the
  // pause menu to open. Requiring LEVEL rules out boss levels too.
  if (!monster || monster->IsDying() || State() != GameState::LEVEL) return;
  State() = GameState::PAUSE;
  engine::SceneObject* box = Engine().Instantiate(stuckMessageBoxPrefab);
  stuckMessageBox = box ? box->GetComponentInChildren<MessageBoxController>(true) : nullptr;
  if (MessageBoxController* message = stuckMessageBox.get()) {
    message->shouldDropDown = true;
    message->shouldBeDestroyedWhenDropUp = true;
    // The box slides away itself; closing must not also destroy it on the spot.
    message->destroyBoxWhenClose = false;
    message->actionByClose = [this] { CloseLevelStuckMessageBox(); };
  } else {
    engine::log::Error("template \"{}\": no MessageBoxController, so the stuck message cannot be closed",
                       stuckMessageBoxPrefab.name);
    if (box) Engine().Destroy(box);
    // Only the state has to be put back on this path: the cannon lock, the pause and the
    // notification come after it.
    State() = GameState::LEVEL;
    return;
  }
  // Reached only with a working box, since CloseLevelStuckMessageBox, run by the box's close
  // action, is what undoes these steps.
  LockCannon();
  SetLevelPaused(true, true);
  GameEventManager::SendEvent(GameEvents::STUCK_ON_1_19_LEVEL);
  Post(Constants::PAUSE_COUNTER_NOTIFY);
}

void LevelController::CloseLevelStuckMessageBox() {
  if (!levelController || !stuckMessageBox) return;
  stuckMessageBox->MovePanel(false);
  // Dropping the reference makes a second close return at the test above.
  stuckMessageBox = nullptr;
  CallLater("_CanControlCannon", kCannonUnlockDelay, [this] { CanControlCannon(); });
  SetLevelPaused(false, false);
  Post(Constants::RESUME_COUNTER_NOTIFY);
  CheckSoundsFireAndAmbient();
  if (LevelUIController* hud = _levelUIController.get()) hud->ShakePauseButton();
  // Together with the shaken pause button, this marks the reset and skip buttons for the pause
  // menu to shake.
  PauseMenuController::shakeResetAndSkipButtons = true;
  State() = GameState::LEVEL;
}

// ---- Loops ----

void LevelController::StartLoop(Loop loop) {
  // In the order of the Loop enum, like kLoopFades. The values are those remembered in Awake.
  const float volumes[] = {oldAmbientAsVolume, oldFireAsVolume, oldLevelAsVolume};
  engine::AudioSource* source = SourceOf(loop);
  if (!source) return;
  // The fade must end before the volume is restored, or it would go on lowering the volume and
  // finally stop the loop just started.
  StopRoutine(kLoopFades[static_cast<int>(loop)]);
  source->SetVolume(volumes[static_cast<int>(loop)]);
  source->Play();
}

void LevelController::StopLoop(Loop loop) {
  engine::AudioSource* source = SourceOf(loop);
  if (!source) return;
  const char* fade = kLoopFades[static_cast<int>(loop)];
  // Two fades on one source would lower it twice as fast, so the running one is replaced.
  StopRoutine(fade);
  StartRoutine(FadeLoop(source), fade);
}

engine::AudioSource* LevelController::SourceOf(Loop loop) const {
  switch (loop) {
    case Loop::Ambient:
      return ambientAS.get();
    case Loop::Fire:
      return fireAS.get();
    case Loop::Win:
      return levelControllerAS.get();
  }
  return nullptr;
}

// Lowers the volume by speedOfStopAS every 0.03 s and stops the source once it reaches 0. From
// volume 1 the default 0.05 takes about 20 steps, or 0.6 s. The speed must be above 0 for the fade
// to end, and it is read at each step, so a change affects a fade already running. The source is
// looked up again after each wait, so its destruction ends the routine.
engine::Routine LevelController::FadeLoop(engine::Ref<engine::AudioSource> source) {
  while (engine::AudioSource* s = source.get()) {
    if (s->volume() <= 0) {
      s->Stop();
      co_return;
    }
    s->SetVolume(s->volume() - speedOfStopAS);
    co_await engine::WaitSeconds{kLoopFadeStep};
  }
}

void LevelController::CheckSoundsFireAndAmbient() {
  // Only the value 1 means that sound is on; with anything else both loops fade out. The win loop
  // is not touched here.
  if (Store().GetInt(Constants::SOUND_SETTING_KEY) != 1) {
    StopLoop(Loop::Ambient);
    StopLoop(Loop::Fire);
    return;
  }
  StartLoop(Loop::Ambient);
  // The fire loop returns only on a level where a fire has reported itself through
  // SetLevelHasFire.
  if (_levelHasFire) StartLoop(Loop::Fire);
}

void LevelController::StopAmbient() {
  if (!bossLevel) return;
  // Makes the fade short: volume 1 goes to 0.7, 0.4, 0.1 and then to 0 or below, four steps in
  // about 0.12 s. The speed is shared by the three loops and is not put back, so later fades on
  // this level are as quick.
  speedOfStopAS = 0.3f;
  StopLoop(Loop::Ambient);
}

}  // namespace game
