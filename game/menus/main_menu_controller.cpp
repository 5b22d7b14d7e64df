/*
 * Runs the main menu from its start until the game manager takes over. Start counts the skulls,
 * sets the game state that Update later checks, and lets the count decide the Eliminator button
 * and its one-time message. Play, Rooms and Eliminator each pass through Leave before doing
 * anything else. The quit prompt and the options panel are instantiated on demand, and the
 * references to them keep the back key from opening a second window. The hidden debug presses only
 * collect flags; closing the options panel is what judges them.
 */
#include "game/menus/main_menu_controller.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/menus/panel_base.h"
#include "game/menus/quit_game_message.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"
#include "game/shell/utils.h"

namespace game {

engine::Ref<MainMenuController> MainMenuController::instance;
bool MainMenuController::debugShowEliminatorMessage = false;

namespace {
constexpr float kEliminatorShakeDelay = 1;
constexpr float kEliminatorShakeDegrees = 5;
constexpr float kCloseEliminatorMessageDelay = 5;
// This step and the next are per frame, not per second, so the length follows the frame rate. An
// alpha of 1 reaches 0 after 40 frames, while the flight takes 67 (66 x 0.015 = 0.99 is still
// below 1), about 1.1 seconds at 60 frames a second.
constexpr float kMessageFadePerFrame = 0.025f;
constexpr float kGoblinFlightPerFrame = 0.015f;
constexpr float kLogoShakeAmount = 0.01f;

void Click() {
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
}

void LogMemory() {
  engine::log::Info("total memory in main meny: {}", Engine().app().systemMemoryMB());
}

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (engine::SceneObject* p = o.get()) p->SetActive(active);
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
  if (!graphic) return;
  engine::Color c = graphic->color();
  c.a = alpha;
  graphic->SetColor(c);
}
}  // namespace

void MainMenuController::Start() {
  GameManager& manager = GameManager::Instance();
  // A work-in-progress backdrop left in the scene by hand must never show in a build.
  if (engine::SceneObject* workBack = Engine().world().Find("work_back")) Engine().Destroy(workBack);
  instance = this;
  // Has to come before SetUpEliminatorButton, which uses this count for both the unlock and the
  // message.
  scullsEarned = Utils::HowMuchScullsAndPechatsEarned().first;
  if (InitGame* root = InitGame::Instance.get()) {
    // A win keeps the music from restarting until the next screen; the menu is such a screen too, or the options'
    // music switch could never bring the music back here.
    root->dontStartMusicWhenValidation = false;
    root->PlayMusic(MusicType::MainMenu, true);
  }
  manager.gameState = GameState::MAIN_MENU;
  engine::log::Info("main menu memory  {}", Engine().app().systemMemoryMB());
  SetUpEliminatorButton();
  Store().Save();
}

void MainMenuController::OnDestroy() {
  // A reloaded menu may already have put itself in `instance`; the comparison keeps the old one
  // from clearing the new one's entry.
  if (instance.get() == this) instance = nullptr;
}

bool MainMenuController::IsEliminatorUnlocked(int sculls) {
  // Either condition is enough: once the key exists, whatever its value, the mode stays open even
  // with too few skulls.
  return sculls >= Constants::SCULLS_FOR_OPEN_ELIMINATOR || Store().HasKey(Constants::ELIMINATTOR_WAS_OPENED);
}

void MainMenuController::SetUpEliminatorButton() {
  const bool unlocked = IsEliminatorUnlocked(scullsEarned);
  // The series has no selector or levels a locked button could point at yet, so a locked button is not shown at
  // all: a new player sees Play and Rooms only.
  SetActive(eliminatorButton, unlocked);
  if (unlocked) {
    if (engine::SceneObject* button = eliminatorButton.get()) {
      if (auto* animator = button->GetComponent<engine::Animator>(); animator && !eliminatorButtonIn_Anim.empty())
        animator->Play(eliminatorButtonIn_Anim);
    }
    SetActive(eliminatorButtonScullImage, false);
    if (engine::Text* counter = eliminatorButtonScullText.get()) counter->object().SetActive(false);
    // The button shakes only until its first press: EliminatorButtonPressed writes this key, which
    // is not the one that unlocks the mode.
    if (!Store().HasKey(Constants::OPENED_ELIMINATOR_LEVELS_KEY))
      CallLater("ShakeEliminatorButton", kEliminatorShakeDelay, [this] { ShakeEliminatorButton(); });
  }
  // The skulls themselves must reach the threshold, so a player unlocked by the stored key alone
  // gets no message. The mark is set before the message appears and saved at the end of Start, so
  // the message counts as seen even if the player quits without closing it.
  const bool due = scullsEarned >= Constants::SCULLS_FOR_OPEN_ELIMINATOR &&
                   !Store().HasKey(Constants::ELIMINATTOR_WAS_OPENED) &&
                   !Store().HasKey(Constants::NO_NEED_TO_CHECK_ELIMINATOR_MESSAGE_KEY);
  if (due) {
    Store().SetInt(Constants::NO_NEED_TO_CHECK_ELIMINATOR_MESSAGE_KEY, 1);
    ShowEliminatorMessage();
  } else if (debugShowEliminatorMessage) {
    // Cleared on use: the flag is static and would otherwise bring the message back at later
    // starts.
    debugShowEliminatorMessage = false;
    ShowEliminatorMessage();
  } else {
    SetActive(eliminatorMessage, false);
  }
}

void MainMenuController::ShowEliminatorMessage() {
  SetActive(eliminatorMessage, true);
  SetActive(closeEliminatorMessageButton, false);
  CallLater("SetCloseEliminatorButtonActive", kCloseEliminatorMessageDelay,
            [this] { SetActive(closeEliminatorMessageButton, true); });
}

bool MainMenuController::eliminatorMessageShown() const {
  const engine::SceneObject* message = eliminatorMessage.get();
  return message && message->activeSelf();
}

void MainMenuController::CloseEliminatorMessageButtonHandler() {
  Click();
  // Hiding the close button keeps a second press from restarting the fade. The Eliminator button's
  // image goes off while the goblin flies towards it, and only the end of FadeEliminatorMessage
  // turns it on again, so stopping that routine without starting another would leave it off.
  SetActive(closeEliminatorMessageButton, false);
  if (engine::Image* image = eliminatorButtonImage.get()) image->SetEnabled(false);
  StopRoutine("eliminatorMessageRoutine");
  StartRoutine(FadeEliminatorMessage(), "eliminatorMessageRoutine");
}

// Each frame places the goblin from its saved start, not from its last position, so t = 0.5 is
// halfway in both place and size. The references are fetched again after each wait because their
// objects may have gone meanwhile; without a goblin or button the flight is skipped, but the fade
// and the final steps still run.
engine::Routine MainMenuController::FadeEliminatorMessage() {
  engine::SceneObject* goblin = goblinMessageImage.get();
  const engine::Vec3 fromPosition = goblin ? goblin->transform().position() : engine::Vec3{};
  const engine::Vec3 fromScale = goblin ? goblin->transform().localScale() : engine::Vec3{1, 1, 1};
  float t = 0;
  while (t < 1) {
    if (engine::Image* back = backEliminatorMessage.get()) SetAlpha(back, back->color().a - kMessageFadePerFrame);
    if (engine::Text* text = textEliminatorMessage.get()) SetAlpha(text, text->color().a - kMessageFadePerFrame);
    goblin = goblinMessageImage.get();
    const engine::SceneObject* button = eliminatorButton.get();
    if (goblin && button) {
      engine::Vec3 to = button->transform().position();
      to.z = 0;
      const engine::Vec3 toScale = button->transform().localScale();
      goblin->transform().SetPosition(fromPosition + (to - fromPosition) * t);
      goblin->transform().SetLocalScale(fromScale + (toScale - fromScale) * t);
    }
    t += kGoblinFlightPerFrame;
    co_await engine::NextFrame{};
  }
  if (engine::Image* image = eliminatorButtonImage.get()) image->SetEnabled(true);
  SetActive(eliminatorMessage, false);
}

void MainMenuController::ShakeEliminatorButton() {
  engine::Tween::ShakeRotation(eliminatorButton.get(), kEliminatorShakeDegrees, 1)
      .Name("shakePlusTween")
      .Local()
      .IgnoreTimeScale()
      .Loop();
}

// Tests and sets in one call, so a handler must call it before any sound, store write or
// notification.
bool MainMenuController::Leave() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

void MainMenuController::PlayButtonPressed() {
  if (!Leave()) return;
  Click();
  auto& store = Store();
  const int room = store.GetInt(Constants::CURRENT_ROOM);
  const int level = store.GetInt(Constants::CURRENT_LEVEL_KEY);
  // A current level still stored as CLOSED is opened and saved before the notification goes out.
  // Any other state is left alone, so a passed level is not set back to OPENED.
  const std::string key = Constants::LevelKey(room, level);
  // A level the build lacks is not opened: the game manager tells the player that more levels are coming instead.
  if (store.GetInt(key) == static_cast<int>(LevelState::CLOSED) && Utils::IsCommonLevelExists(room, level)) {
    engine::log::Info("Start level: {}-{} with no save or closed, fixing, make it opened", room, level);
    store.SetInt(key, static_cast<int>(LevelState::OPENED));
    store.Save();
  }
  LogMemory();
  NotificationCenter::getI().postNotification(Constants::PLAY_GAME_NOTIFY, &object());
}

void MainMenuController::RoomSelectorPressed() {
  if (!Leave()) return;
  Click();
  LogMemory();
  NotificationCenter::getI().postNotification(Constants::OPEN_ROOM_SELECTOR_NOTIFY, &object());
}

void MainMenuController::EliminatorButtonPressed() {
  if (!Leave()) return;
  engine::log::Info("Eliminator button pressed");
  Click();
  Store().SetInt(Constants::OPENED_ELIMINATOR_LEVELS_KEY, 1);
  Store().Save();
  // Every level starts its own track, so the menu music stops here rather than fading over the load.
  if (InitGame* root = InitGame::Instance.get()) {
    if (engine::AudioSource* music = root->musicAS.get()) {
      music->Stop();
      music->SetClip(std::shared_ptr<const engine::AudioClip>());
    }
  }
  GameManager::Instance().StartCurrentEliminatorLevel();
  // Stays last, because it ends this component; OnDestroy then clears `instance`.
  Engine().Destroy(this);
}

void MainMenuController::Update() {
  if (!Engine().input().backPressed() || GameManager::Instance().gameState != GameState::MAIN_MENU) return;
  // The options panel takes the back key itself while it is open.
  if (_closeGamePanel || _optionsPanel || eliminatorMessageShown() || leaving_) return;
  // The panel closed by this same key press in this frame must not open again at once.
  if (closedOnFrame_ == Engine().time().frameCount) return;
  ShowQuitGameMessage();
}

void MainMenuController::ShowQuitGameMessage() {
  if (_closeGamePanel) return;
  Click();
  engine::SceneObject* panel = Engine().Instantiate(closeGamePanelTemplate);
  if (!panel) return;  // Instantiate has named the missing or broken template
  // A prompt without this component could not be tracked or given its menu, so it is destroyed;
  // _closeGamePanel stays empty and the next press can try again.
  auto* message = panel->GetComponent<QuitGameMessage>();
  if (!message) {
    engine::log::Error("template \"{}\" has no QuitGameMessage; the quit prompt cannot open",
                       closeGamePanelTemplate.name);
    Engine().Destroy(panel);
    return;
  }
  message->_mainMenuController = this;
  message->openedOnFrame = Engine().time().frameCount;
  _closeGamePanel = message;
}

void MainMenuController::CloseQuitGameMessage() {
  Click();
  // The whole object goes, not just the component, and the reference is emptied at once, so the
  // prompt counts as closed from here on.
  if (QuitGameMessage* panel = _closeGamePanel.get()) Engine().Destroy(&panel->object());
  _closeGamePanel = nullptr;
  closedOnFrame_ = Engine().time().frameCount;
}

void MainMenuController::OptionsButtonHandler() {
  if (_optionsPanel || optionsPanelTemplate.empty()) return;
  Click();
  // The panel finds the menu that opened it through `instance`.
  _optionsPanel = Engine().Instantiate(optionsPanelTemplate);
}

void MainMenuController::CloseOptionsController() {
  Click();
  if (engine::SceneObject* panel = _optionsPanel.get()) {
    // The panel is only told to slide out; dropping the reference lets the options button open a
    // new one meanwhile.
    if (auto* slide = panel->GetComponent<PanelBase>()) slide->MovePanel(false);
  }
  _optionsPanel = nullptr;
  closedOnFrame_ = Engine().time().frameCount;
  // One unmet condition wipes all the progress made so far. When all hold, the scene is loaded
  // again so that the menu starts over with DEBUG on.
  const bool unlocked = debugEnablerPressCount > kDebugEnablerPresses && debugFlag1 && debugFlag2 && debugFlag3 &&
                        debugFlag4 && InitGame::CANUSECHEATS;
  if (!unlocked) {
    nulldebugpresses();
    return;
  }
  engine::log::Info("DEBUG_ON");
  InitGame::DEBUG = true;
  Engine().scenes().Load("_mainMenu");
}

void MainMenuController::SetLogoColor(engine::Color color) {
  if (engine::Image* logo = logoGameIMG.get()) logo->SetColor(color);
}

void MainMenuController::pressDebugEnablerHandler() {
  ++debugEnablerPressCount;
  // The test is "greater than", so the logo turns red on the eighth press, not the seventh.
  if (debugEnablerPressCount > kDebugEnablerPresses) SetLogoColor({1, 0, 0, 1});
}

// A wrong order costs everything: area 3 straight after area 1 finds debugFlag2 false, and the
// enabler count drops to 0 as well. Repeating a finished step changes nothing, since the step
// before it is still done.
void MainMenuController::DebugStep(bool previousDone, bool& flag) {
  if (!previousDone) {
    nulldebugpresses();
    return;
  }
  flag = true;
}

void MainMenuController::pressDebug1() {
  DebugStep(debugEnablerPressCount > kDebugEnablerPresses, debugFlag1);
}

void MainMenuController::pressDebug2() {
  DebugStep(debugFlag1, debugFlag2);
}

void MainMenuController::pressDebug3() {
  DebugStep(debugFlag2, debugFlag3);
}

void MainMenuController::pressDebug4() {
  DebugStep(debugFlag3, debugFlag4);
  // A rejected press has just cleared the flag, so black appears only when all four steps are
  // done.
  if (debugFlag4) SetLogoColor({0, 0, 0, 1});
}

void MainMenuController::nulldebugpresses() {
  debugEnablerPressCount = 0;
  debugFlag1 = debugFlag2 = debugFlag3 = debugFlag4 = false;
  SetLogoColor({1, 1, 1, 1});
}

void MainMenuController::DebugClearProgress() {
  auto& store = Store();
  store.DeleteAll();
  GameManager::Instance().InitSaves();
  // Set after DeleteAll, which would otherwise erase it.
  store.SetInt(Constants::CONSENT_PANEL_SHOWN_KEY, 1);
  store.Save();
  Engine().app().Quit();
}

void MainMenuController::DebugShowEliminatorMessage() {
  // Static, so it survives the scene load and reaches the new menu's SetUpEliminatorButton.
  debugShowEliminatorMessage = true;
  Engine().scenes().Load("_mainMenu");
}

void MainMenuController::DebugOpenWinScreen() {
  Engine().scenes().Load("_winScreen");
}

void MainMenuController::DebugPassAllLevels() {
  constexpr int kRooms = 6;
  constexpr int kLevelsPerRoom = 20;
  constexpr int kEliminatorLevels = 60;
  auto& store = Store();
  for (int room = 1; room <= kRooms; ++room) {
    for (int level = 1; level <= kLevelsPerRoom; ++level)
      store.SetInt(Constants::LevelKey(room, level), static_cast<int>(LevelState::PASSED_1));
    store.SetInt(Constants::RoomKey(room), static_cast<int>(RoomState::PASSED));
    // For rooms 1 to 5 the next pass overwrites this with PASSED, so it matters only for room 7,
    // which ends OPENED if it was CLOSED.
    if (store.GetInt(Constants::RoomKey(room + 1)) == static_cast<int>(RoomState::CLOSED))
      store.SetInt(Constants::RoomKey(room + 1), static_cast<int>(RoomState::OPENED));
  }
  for (int level = 1; level <= kEliminatorLevels; ++level)
    store.SetInt(Constants::EliminatorLevelKey(level), static_cast<int>(LevelState::PASSED_1));
  store.SetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY, 1);
  store.Save();
  Engine().scenes().Load("_mainMenu");
}

// Each call shakes once and schedules the next, so a single call keeps it going. The integer draw
// leaves out its upper bound: the waits are 7, 8 or 9 seconds here and 12 to 15 for the monsters.
void MainMenuController::ShakeLogoWobbikRepeat() {
  engine::Tween::ShakeScale(logoWobbik.get(), {kLogoShakeAmount, kLogoShakeAmount, 0}, 1)
      .Name("shakeMonstersTween")
      .Local();
  CallLater("ShakeLogoWobbikRepeat", static_cast<float>(Engine().random().Range(7, 10)),
            [this] { ShakeLogoWobbikRepeat(); });
}

void MainMenuController::ShakeLogoMonstersRepeat() {
  engine::Tween::ShakeScale(logoMonsters.get(), {kLogoShakeAmount, kLogoShakeAmount, 0}, 1)
      .Name("shakeWobbikTween")
      .Local();
  CallLater("ShakeLogoMonstersRepeat", static_cast<float>(Engine().random().Range(12, 16)),
            [this] { ShakeLogoMonstersRepeat(); });
}

}  // namespace game
