/*
 * Runs the level screen of one room, from choosing the 20 or 40 button layout to handing over to a
 * level or to the room selector. Awake picks the button list, which Start then fills from the
 * store and wires to LevelButtonPressed. The static room must be set before Awake, since the
 * background, the level count and the store keys all follow from it. Both ways out post a
 * notification and then destroy this component, with _levelStarted and _backing stopping a repeat.
 */
#include "game/menus/level_selector_controller.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/level_controller.h"
#include "game/menus/level_button_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"

namespace game {

int LevelSelectorController::room = 1;

namespace {

constexpr int kLevelsPerPage = 20;

void ButtonClick() {
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
}

// A button's level number is its name; a name that is no number gives 0, a level no room has.
int LevelNumberOf(const engine::SceneObject& button) {
  int number = 0;
  const std::string& name = button.name();
  // On failure from_chars leaves number at 0. It reads leading digits, so "12" gives 12 and "7b"
  // gives 7.
  std::from_chars(name.data(), name.data() + name.size(), number);
  return number;
}

// Uses the tables InitGame holds, or counts the build's scenes when there is no InitGame. A room
// that is not in the table has 0 levels.
int LevelCountOf(int room) {
  const LevelTables tables =
      InitGame::Instance ? InitGame::Instance->levelTables() : Utils::CountLevels(Scenes().buildScenes());
  auto it = tables.roomsWithLevelCount.find(room);
  return it == tables.roomsWithLevelCount.end() ? 0 : it->second;
}

void Hide(const engine::Ref<engine::SceneObject>& panel) {
  if (engine::SceneObject* o = panel.get()) o->SetActive(false);
}

}  // namespace

void LevelSelectorController::Awake() {
  GameManager& manager = GameManager::Instance();
  manager.bossLevelWasReseted = false;
  if (InitGame* root = InitGame::Instance.get()) root->dontStartMusicWhenValidation = false;

  const int index = room - 1;
  engine::Image* back = background ? background->GetComponent<engine::Image>() : nullptr;
  if (back && index >= 0 && index < static_cast<int>(levelSelectorBacks.size()))
    back->SetSprite(levelSelectorBacks[static_cast<size_t>(index)]);

  _levelButtons = levelButtons20;
  const int levels = LevelCountOf(room);
  // The match is exact: 40 levels or 20 hide the other panel, and any other count keeps the
  // 20-button list with both panels as placed.
  if (levels == 2 * kLevelsPerPage) {
    _levelButtons = levelButtons40;
    Hide(panel20Levels);
    _roomWith40Levels = true;
  } else if (levels == kLevelsPerPage) {
    Hide(panel40Levels);
  }
}

void LevelSelectorController::Start() {
  InitButtonsHandler(nullptr);
  auto& store = Store();
  if (_roomWith40Levels) {
    if (engine::ScrollPager* p = pager.get()) {
      const int current = store.GetInt(Constants::CURRENT_LEVEL_KEY);
      // Pages count from 0 and the division rounds up: level 20 gives 39 / 20 - 1 = 0, level 21
      // gives 40 / 20 - 1 = 1.
      p->startingPage = (current + kLevelsPerPage - 1) / kLevelsPerPage - 1;
      p->Init(2);
    }
  }
  LevelController::resetCounter = 0;
  // Until this delay has passed LevelButtonPressed ignores presses, so a tap carried over from the
  // previous screen starts nothing.
  CallLater("_CanEnterALevel", Constants::PAUSE_BEFORE_ACTIVE_SCREEN, [this] { _canEnterALevel = true; });
  if (InitGame* root = InitGame::Instance.get()) {
    root->PlayMusic(MusicType::MainMenu, true);
    root->SetMusicAndSoundFromSettings();
  }
  GameManager::Instance().gameState = GameState::LEVEL_SELECTOR;
  // Writes out the level states that InitButtonsHandler may have just added.
  store.Save();
}

void LevelSelectorController::InitButtonsHandler(engine::SceneObject*) {
  _currentRoom = room;
  auto& store = Store();
  const std::string first = Constants::LevelKey(_currentRoom, 1);
  // The first level must be opened before the loop, which stores CLOSED for any level without a
  // key; afterwards the key would exist and level 1 would stay locked.
  if (!store.HasKey(first)) store.SetInt(first, static_cast<int>(LevelState::OPENED));
  const engine::Ref<LevelSelectorController> self(this);
  for (const engine::Ref<engine::SceneObject>& ref : _levelButtons) {
    engine::SceneObject* buttonObject = ref.get();
    if (!buttonObject) continue;
    const int level = LevelNumberOf(*buttonObject);
    const std::string key = Constants::LevelKey(_currentRoom, level);
    // This happens before the check that the build has the level, so a coming-soon level gets a
    // stored CLOSED state too.
    if (!store.HasKey(key)) store.SetInt(key, static_cast<int>(LevelState::CLOSED));
    if (LevelButtonController* button = buttonObject->GetComponent<LevelButtonController>()) {
      if (Utils::IsCommonLevelExists(_currentRoom, level)) {
        button->SetLevelButton(_currentRoom, level, static_cast<LevelState>(store.GetInt(key)), false);
      } else {
        button->ShowComingSoon();
      }
    } else {
      engine::log::Error("level button \"{}\" has no LevelButtonController", buttonObject->name());
    }
    // Every button hands over its own object; the selector may be gone by the time a late click arrives.
    if (engine::Button* press = buttonObject->GetComponent<engine::Button>()) {
      const engine::Ref<engine::SceneObject> pressed(buttonObject);
      press->AddListener([self, pressed] {
        if (LevelSelectorController* selector = self.get()) selector->LevelButtonPressed(pressed.get());
      });
    }
  }
}

void LevelSelectorController::Update() {
  // Back is ignored once a level has been chosen, so the two exits cannot both run.
  if (Engine().input().backPressed() && !_levelStarted &&
      GameManager::Instance().gameState == GameState::LEVEL_SELECTOR)
    BackToTheRoomSelectorButtonPressed();
}

void LevelSelectorController::LevelButtonPressed(engine::SceneObject* leveButton) {
  if (!leveButton || _levelStarted || !_canEnterALevel) return;
  if (GameManager::Instance().gameState != GameState::LEVEL_SELECTOR) return;
  engine::log::Info("level {} pressed", leveButton->name());
  ButtonClick();
  // Set before the notification goes out, so a second press, even one made while it is being
  // handled, is turned away at the top.
  _levelStarted = true;
  auto& store = Store();
  store.SetInt(Constants::CURRENT_ROOM, room);
  store.SetInt(Constants::CURRENT_LEVEL_KEY, LevelNumberOf(*leveButton));
  // Room and level are stored before the notification, so whoever handles it can already read the
  // choice.
  store.Save();
  NotificationCenter::getI().postNotification(Constants::START_LEVEL_NOTIFY, leveButton);
  Engine().Destroy(this);
}

void LevelSelectorController::BackToTheRoomSelectorButtonPressed() {
  if (_backing) return;
  _backing = true;
  ButtonClick();
  NotificationCenter::getI().postNotification(Constants::BACK_TO_ROOM_SELECTOR_NOTIFY, &object());
  Engine().Destroy(this);
}

}  // namespace game
