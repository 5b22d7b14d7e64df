/*
 * Keeps the player's progress in the save store and decides which scene follows a menu or level
 * action. The first call of Instance() builds the manager, which prepares the saves and subscribes
 * to the navigation notifications; the handlers lead, at once or after a message, to
 * FadeInAndLoadScene. LevelPassed has to run before StartNextLevel or StartNextEliminatorLevel: it
 * moves the stored current level on and keeps the level just played in the tempPrevious members,
 * which those two read.
 */
#include "game/shell/game_manager.h"

#include <charconv>
#include <sstream>

#include <pugixml.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/resources.h"
#include "engine/ui/image.h"
#include "game/level/level_controller.h"
#include "game/localization/localization.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/message_box_controller.h"
#include "game/menus/room_selector_controller.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"
#include "game/shell/statics.h"
#include "game/shell/utils.h"

namespace game {

bool GameManager::inited = false;
OPENED_LEVEL GameManager::openedLevelType = OPENED_LEVEL::CANNON;
float GameManager::storedSecondsSinceStartup = 0;

namespace {

// Shows a stored switch on its button through the tint and the "off" child, which is active when
// the setting is not 1. A null button is skipped, so a screen may have just one of the two.
void ShowSetting(engine::Image* button, const char* key) {
  if (!button) return;
  const bool on = Store().GetInt(key) == 1;
  button->SetColor(on ? Constants::ENABLED_COLOR : Constants::HALF_ENABLED_COLOR);
  if (engine::SceneObject* off = button->object().FindChild("off")) off->SetActive(!on);
}

constexpr int kMigrationBuild = 48;
constexpr const char* kMainMenu = "_mainMenu";
constexpr const char* kVideoBoss = "_videoBoss";
constexpr const char* kWinScreen = "_winScreen";
constexpr const char* kLevelsComingMessage = "levelsComingMessage";

int BuildNumber(const std::string& version) {
  // "major.minor.build"; the build part decides the migration, so anything unreadable counts as 0.
  auto last = version.rfind('.');
  if (last == std::string::npos) return 0;
  int build = 0;
  const char* first = version.data() + last + 1;
  auto [end, ec] = std::from_chars(first, version.data() + version.size(), build);
  // The whole tail has to be a number: "1.4.52" gives 52, while "1.4.52b" stops before the end and
  // gives 0, which keeps the migration from running.
  return ec == std::errc() && end == version.data() + version.size() ? build : 0;
}
}  // namespace

// A function-local static is built on first use, so the slot exists however early Instance() is
// called.
std::unique_ptr<GameManager>& GameManager::Slot() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}

GameManager& GameManager::Instance() {
  auto& slot = Slot();
  if (!slot) {
    inited = true;
    slot = std::make_unique<GameManager>();
    // Cleared with the engine, so that a later engine in this process starts from nothing, as a new launch does.
    ResetStaticsWhenTheEngineEnds();
    // Stored before initialising, so that calls to Instance() made meanwhile get it.
    slot->InitGameManager();
    Utils::getNumOfThis();
  }
  return *slot;
}

// The order matters: the localisation data is loaded before PrepareInfoPage looks up its texts,
// and InitSaves fills a new store before the start counters are raised.
void GameManager::InitGameManager() {
  auto& app = Engine().app();
  engine::log::Info("Screen width: {}, height: {}", app.screenWidth(), app.screenHeight());
  if (!InitGame::Instance) {
    // The run began in another scene: bring in the boot scene (it makes the root object), then come back.
    std::string here = Scenes().activeSceneName();
    Scenes().Load(0);
    if (!here.empty()) Scenes().Load(here);
  }
  engine::log::Info("max texture size: {}", app.maxTextureSize());
  engine::log::Info("Quality before change {}", "default");
  app.SetTargetFrameRate(60);
  Utils::LoadLocalizationData();
  engine::log::Info("System Language: {}", app.systemLanguage());
  InitSaves();

  auto& store = Store();
  store.SetInt(Constants::START_COUNT_KEY, store.GetInt(Constants::START_COUNT_KEY) + 1);
  store.Save();
  if (!store.HasKey(Constants::TIMES_GAME_STARTED_KEY)) store.SetInt(Constants::TIMES_GAME_STARTED_KEY, 0);
  store.SetInt(Constants::TIMES_GAME_STARTED_KEY, store.GetInt(Constants::TIMES_GAME_STARTED_KEY) + 1);

  engine::log::Info("Memory size: {}", app.systemMemoryMB());
  engine::log::Info("total memory before load load big resources: {}", app.systemMemoryMB());
  // Both sides must be below 960 for the screen test: 800x480 counts as low, 1136x640 does not
  // because of its width. A texture limit of exactly 2048 is enough by itself.
  isLowDevice = app.maxTextureSize() == 2048 || (app.screenWidth() < Constants::LOW_DEVICE_FRONTIER &&
                                                 app.screenHeight() < Constants::LOW_DEVICE_FRONTIER);
  engine::log::Info("total memory after load load big resources: {}", app.systemMemoryMB());

  PrepareInfoPage();

  auto& nc = NotificationCenter::getI();
  using CB = NotificationCenter::Callback;
  nc.addCallback(Constants::PLAY_GAME_NOTIFY, CB::Bind(this, &GameManager::PlayGameHandler));
  nc.addCallback(Constants::OPEN_ROOM_SELECTOR_NOTIFY, CB::Bind(this, &GameManager::OpenRoomSelectorFromMainMenu));
  nc.addCallback(Constants::BACK_TO_MAIN_MENU_NOTIFY,
                 CB::Bind(this, &GameManager::BackToTheMainMenuFromRoomSelector));
  nc.addCallback(Constants::BACK_TO_ROOM_SELECTOR_NOTIFY,
                 CB::Bind(this, &GameManager::BackToRoomSelectorFromLevelSelector));
  nc.addCallback(Constants::ROOM_OPENED_NOTIFY, CB::Bind(this, &GameManager::RoomOpened));
  nc.addCallback(Constants::START_LEVEL_NOTIFY, CB::Bind(this, &GameManager::StartLevel));
  nc.addCallback(Constants::BACK_TO_LEVEL_SELECTOR_NOTIFY,
                 CB::Bind(this, &GameManager::BackToLevelSelectorFromLevel));
  store.Save();
}

void GameManager::InitSaves() {
  auto& store = Store();
  // INITED marks a store that has been through InitProgress, so finding it here means that this is
  // at least the second start.
  if (store.HasKey(Constants::INITED)) {
    store.SetInt(Constants::GAME_WAS_STARTED_SECOND_TIME_KEY, 1);
  } else {
    InitProgress();
  }
  int build = BuildNumber(Engine().app().version());
  engine::log::Info("current version: {}", build);
  // The flag is set whether or not the player is moved, so the check happens once per store.
  // Someone who later stands at level 1-1 again, having passed 6-20, stays there.
  if (build >= kMigrationBuild && !store.HasKey(Constants::INIT_FOR_VERSION_48_OR_HIGHER)) {
    store.SetInt(Constants::INIT_FOR_VERSION_48_OR_HIGHER, 1);
    // Older builds ended at room 6: a player who had finished it was sent back to the start; send them on instead.
    if (store.GetInt(Constants::CURRENT_ROOM) == 1 && store.GetInt(Constants::CURRENT_LEVEL_KEY) == 1 &&
        store.GetInt(Constants::LevelKey(6, 20)) >= static_cast<int>(LevelState::PASSED_1)) {
      store.SetInt(Constants::CURRENT_ROOM, 7);
      store.SetInt(Constants::CURRENT_LEVEL_KEY, 1);
    }
  }
  // Unlike the migration above, this runs on every start, since any new build may bring more rooms
  // or levels.
  OpenLevelsTheBuildAdded();
  store.Save();
}

// Opens what a finished predecessor should have opened when the level tables have grown since the
// save was written. It changes CLOSED entries only, so repeating it never lowers a result.
void GameManager::OpenLevelsTheBuildAdded() {
  auto& store = Store();
  for (const auto& [room, count] : Tables().roomsWithLevelCount) {
    // As passing the last level of the room before does; the room's level 1 then opens when it is entered.
    if (room > 1 && store.GetInt(Constants::RoomKey(room - 1)) >= static_cast<int>(RoomState::PASSED) &&
        store.GetInt(Constants::RoomKey(room)) == static_cast<int>(RoomState::CLOSED)) {
      engine::log::Info("room {} opened: the room before it is passed", room);
      store.SetInt(Constants::RoomKey(room), static_cast<int>(RoomState::OPENED));
    }
    // Starts at 2 because level 1 has no level before it in the room.
    for (int level = 2; level <= count; ++level) {
      const std::string key = Constants::LevelKey(room, level);
      // With 3-20 passed and 3-21 closed, 3-21 becomes OPENED. 3-22 stays closed in the same pass,
      // as OPENED (1) is below PASSED_1 (2).
      if (store.GetInt(Constants::LevelKey(room, level - 1)) >= static_cast<int>(LevelState::PASSED_1) &&
          store.GetInt(key) == static_cast<int>(LevelState::CLOSED)) {
        engine::log::Info("level {}-{} opened: the level before it is passed", room, level);
        store.SetInt(key, static_cast<int>(LevelState::OPENED));
      }
    }
  }
}

// Writes the state of a new player: room 1 and its first level open, sound and music on, counters
// at zero. Running it on a used store would put the player back at level 1-1.
void GameManager::InitProgress() {
  engine::log::Info("init progress");
  auto& store = Store();
  store.SetInt(Constants::RoomKey(1), static_cast<int>(RoomState::OPENED));
  store.SetInt(Constants::CURRENT_ROOM, 1);
  store.SetInt(Constants::CURRENT_LEVEL_KEY, 1);
  store.SetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY, 1);
  store.SetInt(Constants::LevelKey(1, 1), static_cast<int>(LevelState::OPENED));
  store.SetInt(Constants::SOUND_SETTING_KEY, 1);
  store.SetInt(Constants::MUSIC_SETTING_KEY, 1);
  store.SetInt(Constants::TOTAL_MONSTERS_KILLED_KEY, 0);
  store.SetInt(Constants::COLLECTED_ELIMINATOR_BOMBS_KEY, 0);
  store.SetInt(Constants::RATING_WAS_DONE_KEY, 0);
  store.SetInt(Constants::RATING_WAS_SKIPPED, 0);
  store.SetInt(Constants::LEVELS_PASSED_KEY, 0);
  store.SetFloat(Constants::HOURS_SINCE_INSTALL_KEY, 0.0f);
  // This is the key InitSaves tests; without it the next start would set the progress back again.
  store.SetInt(Constants::INITED, 1);
  store.Save();
}

// Rebuilds infoPageData from the credits XML, keeping the order of the text nodes. A missing or
// malformed file is logged and leaves the list empty, since it is cleared first.
void GameManager::PrepareInfoPage() {
  infoPageData.clear();
  auto text = Engine().resources().LoadText("infoText");
  if (!text) {
    engine::log::Error("infoText: the credits file is missing; the info page stays empty");
    return;
  }
  pugi::xml_document doc;
  auto parsed = doc.load_string(text->c_str());
  if (!parsed) {
    engine::log::Error("infoText: not valid XML ({} at offset {}); the info page stays empty", parsed.description(),
                       parsed.offset);
    return;
  }
  for (const auto& node : doc.select_nodes("//text")) {
    pugi::xml_node e = node.node();
    std::string type = e.attribute("type").as_string();
    LocalizationItem item = Utils::GetLocalizedString(e.attribute("text").as_string());
    InfoLine line{type, item.text, item.arial};
    // The version line has no template of its own: it borrows "text" and replaces the localised
    // string with the running build's version.
    if (type == "version") {
      line.templateName = "text";
      line.text = "v. " + Engine().app().version();
    }
    infoPageData.push_back(std::move(line));
  }
}

std::string GameManager::SceneOrMainMenu(const std::string& scene) {
  if (Scenes().Exists(scene)) return scene;
  // Covering the screen for a scene that cannot load would leave it black for good.
  engine::log::Error("scene \"{}\" is not in the build's scene list; going to the main menu instead", scene);
  return kMainMenu;
}

void GameManager::FadeTo(const std::string& scene) {
  FadeInAndLoadScene(scene, true);
}

void GameManager::PlayGameHandler(engine::SceneObject* sender) {
  StartLevel(sender);
}

void GameManager::StartLevel(engine::SceneObject*) {
  engine::log::Info("Start level");
  // Every level starts its own track, so the menu music stops here rather than fading over the load. A level the
  // build lacks loads nothing, and the menu music goes on to the screen the player is led to instead.
  InitGame* root = InitGame::Instance.get();
  if (root && Scenes().Exists(CurrentLevelScene())) {
    if (engine::AudioSource* music = root->musicAS.get()) {
      music->Stop();
      music->SetClip(std::shared_ptr<const engine::AudioClip>());
    }
  }
  StartCurrentLevel();
}

void GameManager::OpenRoomSelectorFromMainMenu(engine::SceneObject*) {
  // These statics carry the request across the scene change, so they are set before the fade
  // starts. The way back from the level selector marks the opening as not from the menu and leaves
  // the selected room alone.
  LevelSelectorController::room = Store().GetInt(Constants::CURRENT_ROOM);
  RoomSelectorController::needShiftToNextRoom = false;
  RoomSelectorController::openingRoomSelectorFromMenu = true;
  FadeTo("_roomSelector");
}

void GameManager::BackToTheMainMenuFromRoomSelector(engine::SceneObject*) {
  FadeTo("_mainMenu");
}

void GameManager::BackToRoomSelectorFromLevelSelector(engine::SceneObject*) {
  RoomSelectorController::needShiftToNextRoom = false;
  RoomSelectorController::openingRoomSelectorFromMenu = false;
  FadeTo("_roomSelector");
}

void GameManager::RoomOpened(engine::SceneObject*) {
  if (InitGame* root = InitGame::Instance.get()) {
    // The delayed call belongs to the root object. Without a root there is nothing to run the
    // delay on, so the selector is loaded straight away.
    root->InvokeCall([this] { LoadLevelSelector(); }, 0.1f);
  } else {
    LoadLevelSelector();
  }
}

void GameManager::BackToLevelSelectorFromLevel(engine::SceneObject*) {
  FadeInAndLoadScene("_levelSelector", true);
}

void GameManager::LoadLevelSelector() {
  FadeTo("_levelSelector");
}

// The common way to another scene: it settles a name that can be loaded, then covers the screen
// through the root object, or loads directly when there is no root. An empty name means the main
// menu.
void GameManager::FadeInAndLoadScene(const std::string& sceneToLoadAfter, bool withFadeOut) {
  const std::string scene = SceneOrMainMenu(sceneToLoadAfter.empty() ? kMainMenu : sceneToLoadAfter);
  // Only a level takes the cover away itself; any other scene it falls back to needs it faded out.
  if (scene != sceneToLoadAfter) withFadeOut = true;
  if (InitGame* root = InitGame::Instance.get()) {
    root->FadeIn(scene, withFadeOut, true);
  } else {
    Scenes().Load(scene);
  }
}

// Takes the tables from the root object, and counts the levels from the build's scene list when
// there is no root.
LevelTables GameManager::Tables() {
  if (InitGame* root = InitGame::Instance.get()) return root->levelTables();
  return Utils::CountLevels(Scenes().buildScenes());
}

// Records the result of the level on screen and moves the stored position on; without a level
// controller it does nothing. For a room level skip3 wins over skip and gives PASSED_4, while skip
// alone gives PASSED_1. An Eliminator level ignores both and is stored as PASSED_1.
void GameManager::LevelPassed(bool skip, bool skip3) {
  LevelController* level = LevelController::levelController.get();
  if (!level) return;
  resultWasImproved = false;
  auto& store = Store();
  if (level->eliminatorLevel) {
    store.SetInt(Constants::ELIMINATTOR_WAS_OPENED, 1);
    const int n = store.GetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY);
    // Kept because the current-level key is overwritten below, and StartNextEliminatorLevel has to
    // know which level was just finished.
    tempPreviousEliminatorLevelNum = n;
    store.SetInt(Constants::EliminatorLevelKey(n), static_cast<int>(LevelState::PASSED_1));
    level->earnedLevelState = LevelState::PASSED_1;
    // Only a closed level is opened, so one that has already been passed keeps its state on a
    // replay.
    if (store.GetInt(Constants::EliminatorLevelKey(n + 1)) == 0)
      store.SetInt(Constants::EliminatorLevelKey(n + 1), static_cast<int>(LevelState::OPENED));
    // Wraps to the start after the last level: if 80 is the last, passing it stores 1 as the
    // current level.
    store.SetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY, Utils::IsEliminatorLevelExists(n + 1) ? n + 1 : 1);
  } else {
    const int room = store.GetInt(Constants::CURRENT_ROOM);
    const int levelNum = store.GetInt(Constants::CURRENT_LEVEL_KEY);
    tempPreviousRoomNum = room;
    tempPreviousLevelNum = levelNum;
    const std::string key = Constants::LevelKey(room, levelNum);
    const int old = store.GetInt(key);
    const LevelState earned =
        EarnedState(level->GetShotedBombs(), level->bombs2Sculls, level->bombs3Sculls, level->bombsMedal);
    const LevelState result = skip3 ? LevelState::PASSED_4 : skip ? LevelState::PASSED_1 : earned;
    level->earnedLevelState = result;
    // A replay can raise the stored state but not lower it: earning PASSED_1 on a level stored as
    // PASSED_3 leaves the store alone, while earnedLevelState still shows the new run.
    if (old < static_cast<int>(result)) {
      resultWasImproved = true;
      store.SetInt(key, static_cast<int>(result));
    }
    const LevelTables tables = Tables();
    auto count = tables.roomsWithLevelCount.find(room);
    // The last level of a room also passes the room, opens the next one and moves the position to
    // its level 1. After room 7 the position returns to room 1.
    if (count != tables.roomsWithLevelCount.end() && levelNum == count->second) {
      store.SetInt(Constants::RoomKey(room), static_cast<int>(RoomState::PASSED));
      if (store.GetInt(Constants::RoomKey(room + 1)) == 0)
        store.SetInt(Constants::RoomKey(room + 1), static_cast<int>(RoomState::OPENED));
      store.SetInt(Constants::CURRENT_ROOM, room == Constants::lastCannonRoom ? 1 : room + 1);
      store.SetInt(Constants::CURRENT_LEVEL_KEY, 1);
    } else {
      const std::string next = Constants::LevelKey(room, levelNum + 1);
      if (store.GetInt(next) == 0) store.SetInt(next, static_cast<int>(LevelState::OPENED));
      // The position moves only to a level that exists; otherwise the level just passed stays the
      // current one.
      if (Utils::IsCommonLevelExists(room, levelNum + 1)) store.SetInt(Constants::CURRENT_LEVEL_KEY, levelNum + 1);
    }
  }
  // The kills of this run join the lifetime total and are then cleared, so the next pass does not
  // add them again.
  store.SetInt(Constants::TOTAL_MONSTERS_KILLED_KEY,
               store.GetInt(Constants::TOTAL_MONSTERS_KILLED_KEY) + totalMonstersKilled);
  totalMonstersKilled = 0;
  // InitSaves sets this key from the second start on, so a level passed during the very first run
  // leaves no mark here.
  if (store.HasKey(Constants::GAME_WAS_STARTED_SECOND_TIME_KEY))
    store.SetInt(Constants::LEVEL_PASSED_WHEN_GAME_WAS_STARTED_SECOND_TIME_KEY, 1);
  store.Save();
}

// Goes on from the level LevelPassed recorded, not from the stored position, which already points
// past it. Within a room the next level starts; after the room's last level the way leads to the
// boss video, or to a message when the build has no following room.
void GameManager::StartNextLevel() {
  engine::log::Info("Next level");
  const LevelTables tables = Tables();
  auto count = tables.roomsWithLevelCount.find(tempPreviousRoomNum);
  if (count == tables.roomsWithLevelCount.end() || tempPreviousLevelNum != count->second) {
    StartCurrentLevel();
    return;
  }
  const int room = tempPreviousRoomNum;
  // Room 7 needs no room after it, because the final win screen follows.
  if (room == Constants::winScreenAfterRoom || RoomInBuild(room + 1)) {
    ToTheBossVideo(room);
    return;
  }
  // The build ends with this room. Gliding on to the next room would show a page that cannot be entered, so the
  // player is told, and then gets the room's video when the build has it, else the room's levels to play again.
  const bool video = Scenes().Exists(kVideoBoss);
  TellLevelsComing([this, room, video] {
    if (video) {
      ToTheBossVideo(room);
    } else {
      GoOnAfterTheBuild(room);
    }
  });
}

// Leads to the boss video when the build has it. Otherwise the video is passed over: an earlier
// room goes to the room selector, the last room to the win screen, or to the level selector when
// that scene is absent too.
void GameManager::ToTheBossVideo(int room) {
  const bool lastRoom = room == Constants::winScreenAfterRoom;
  // Set before the video scene is loaded, because the shift belongs to the room selector that is
  // opened later.
  if (!lastRoom) RoomSelectorController::needShiftToNextRoom = true;
  if (Scenes().Exists(kVideoBoss)) {
    if (InitGame* root = InitGame::Instance.get()) root->dontStartMusicWhenValidation = true;
    FadeTo(kVideoBoss);
    return;
  }
  if (!lastRoom) {
    FadeTo("_roomSelector");
  } else if (Scenes().Exists(kWinScreen)) {
    FadeTo(kWinScreen);
  } else {
    GoOnAfterTheBuild(room);
  }
}

// Shows the levels of the nearest room that has some. With rooms taken in ascending order, a build
// of rooms 1 to 5 asked for room 6 shows 5, and a build of rooms 4 and 5 asked for room 2 shows 4.
// With no rooms at all the requested number is kept.
void GameManager::GoOnAfterTheBuild(int room) {
  const LevelTables tables = Tables();
  int shown = 0;
  for (const auto& [built, count] : tables.roomsWithLevelCount) {
    if (count > 0 && (shown == 0 || built <= room)) shown = built;
  }
  LevelSelectorController::room = shown > 0 ? shown : room;
  FadeTo("_levelSelector");
}

// A room listed with zero levels counts as absent, since it could not be played.
bool GameManager::RoomInBuild(int room) {
  const LevelTables tables = Tables();
  auto it = tables.roomsWithLevelCount.find(room);
  return it != tables.roomsWithLevelCount.end() && it->second > 0;
}

// Shows the message box and runs goOn once it is closed. If the box cannot be made, goOn runs at
// once so that the player is not stuck. While a box is open a further call returns, and its goOn
// is dropped.
void GameManager::TellLevelsComing(std::function<void()> goOn) {
  if (levelsComingBox_) return;
  engine::SceneObject* box = Engine().Instantiate(engine::TemplateRef{kLevelsComingMessage});
  MessageBoxController* message = box ? box->GetComponent<MessageBoxController>() : nullptr;
  if (!message) {
    // Instantiate has named a missing or broken template; a template without the box is ours to name.
    if (box) {
      engine::log::Error("template \"{}\": no MessageBoxController, so the message cannot be closed",
                         kLevelsComingMessage);
      Engine().Destroy(box);
    }
    goOn();
    return;
  }
  // The win panel or the pause menu under the box would otherwise take the same back key and presses.
  for (PanelBase* panel : Engine().world().FindObjectsOfType<PanelBase>()) {
    // The message is a PanelBase as well, so it has to be left out or its own close button would
    // be switched off.
    if (panel != message) panel->SetActiveButtons(false);
  }
  levelsComingBox_ = box;
  // The action holds the box through a handle rather than a raw pointer, so it can tell when the
  // box is already gone and still go on.
  const engine::Ref<MessageBoxController> self(message);
  message->actionByClose = [this, self, goOn = std::move(goOn)] {
    if (MessageBoxController* closing = self.get()) {
      closing->SetActiveButtons(false);
      closing->MovePanel(false);
    }
    // Cleared before goOn runs, so that a message asked for from there is not turned away by the
    // test at the top.
    levelsComingBox_ = nullptr;
    goOn();
  };
}
void GameManager::StartCurrentEliminatorLevel() {
  engine::log::Info("_StartCurrentEliminatorLevel");
  // Eliminator scenes are named "E" and the number, such as "E12". The fade-out is left off
  // because a level takes the cover away itself.
  FadeInAndLoadScene("E" + std::to_string(Store().GetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY)), false);
}

void GameManager::StartNextEliminatorLevel() {
  engine::log::Info("Next eliminstor level");
  // The finished level is compared, as the stored one has already wrapped to 1. With 80 levels,
  // finishing 80 leads to the win screen; with 60, finishing 60 leads to the Eliminator selector.
  if (tempPreviousEliminatorLevelNum == Tables().eliminatorLevelCount) {
    FadeTo(tempPreviousEliminatorLevelNum == Constants::winScreenEliminatorLevel ? "_winScreen"
                                                                                 : "_levelsEliminatorSelector");
    return;
  }
  StartCurrentEliminatorLevel();
}

// The scene name of the stored position: room 3 and level 7 give "3-7". It has no "c" in front,
// unlike the save key of the same level.
std::string GameManager::CurrentLevelScene() {
  auto& store = Store();
  return std::to_string(store.GetInt(Constants::CURRENT_ROOM)) + "-" +
         std::to_string(store.GetInt(Constants::CURRENT_LEVEL_KEY));
}

void GameManager::StartCurrentLevel() {
  engine::log::Info("_StartCurrentLevel");
  const std::string scene = CurrentLevelScene();
  if (!Scenes().Exists(scene)) {
    // Not an error: the store moves on past the last level of the build (to the next room) as a full game would.
    engine::log::Info("level {} is not built yet: telling the player that more levels are coming", scene);
    // Read now and captured by value, so the room shown after the message does not depend on later
    // changes to the store.
    const int room = Store().GetInt(Constants::CURRENT_ROOM);
    TellLevelsComing([this, room] { GoOnAfterTheBuild(room); });
    return;
  }
  FadeInAndLoadScene(scene, false);
}

// Reads the state of the current level of whichever kind was last started, as openedLevelType
// tells; the two kinds have separate positions and keys.
LevelState GameManager::GetCurrentLevelState() const {
  auto& store = Store();
  int value = openedLevelType == OPENED_LEVEL::ELIMINATOR
                  ? store.GetInt(Constants::EliminatorLevelKey(store.GetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY)))
                  : store.GetInt(Constants::LevelKey(store.GetInt(Constants::CURRENT_ROOM),
                                                     store.GetInt(Constants::CURRENT_LEVEL_KEY)));
  // A value outside the known states (a hand-edited save) reads as closed rather than as a state that does not exist.
  return value >= 0 && value <= static_cast<int>(LevelState::PASSED_4) ? static_cast<LevelState>(value)
                                                                       : LevelState::CLOSED;
}

void GameManager::QuitGameHandler() {
  Store().Save();
  Engine().app().Quit();
}

void GameManager::ValidateMusicSoundButtons(engine::Image* musicButton, engine::Image* soundButton) {
  ShowSetting(musicButton, Constants::MUSIC_SETTING_KEY);
  ShowSetting(soundButton, Constants::SOUND_SETTING_KEY);
}

void GameManager::PlaySound(engine::AudioSource* audioSource) {
  if (audioSource) audioSource->Play();
}

// Fewer shots earn more, and each limit is inclusive. With limits 6, 4 and 3, seven shots give
// PASSED_1, five PASSED_2, four PASSED_3 and three PASSED_4. The medal is tested after the skull
// limits, so a medal limit above bombs3Sculls cannot lift a two-skull result.
LevelState GameManager::EarnedState(int shots, int bombs2Sculls, int bombs3Sculls, int bombsMedal) {
  if (shots > bombs2Sculls) return LevelState::PASSED_1;
  if (shots > bombs3Sculls) return LevelState::PASSED_2;
  if (shots <= bombsMedal) return LevelState::PASSED_4;
  return LevelState::PASSED_3;
}

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::STARTING:
      return "STARTING";
    case GameState::QUORVANE_LOGO:
      return "QUORVANE_LOGO";
    case GameState::MAIN_MENU:
      return "MAIN_MENU";
    case GameState::ROOM_SELECTOR:
      return "ROOM_SELECTOR";
    case GameState::LEVEL_SELECTOR:
      return "LEVEL_SELECTOR";
    case GameState::LEVEL:
      return "LEVEL";
    case GameState::BOSS_LEVEL:
      return "BOSS_LEVEL";
    case GameState::PAUSE:
      return "PAUSE";
    case GameState::WINNING:
      return "WINNING";
    case GameState::VIDEO_BOSS:
      return "VIDEO_BOSS";
    case GameState::INFO_PANEL:
      return "INFO_PANEL";
    case GameState::OPTIONS:
      return "OPTIONS";
    case GameState::RATING:
      return "RATING";
    case GameState::WIN_SCREEN:
      return "WIN_SCREEN";
  }
  // Reached by a value outside the enum; callers get a printable text rather than null.
  return "?";
}

}  // namespace game
