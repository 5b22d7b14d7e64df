#include "game/menus/options_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/core/address_opener.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/menus/main_menu_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"

namespace game {

engine::Ref<OptionsController> OptionsController::instance;

namespace {

void Click() {
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
}

}  // namespace

void OptionsController::Start() {
  instance = this;
  // The menu creates the panel from its template and does not hand itself over: the live menu is the opener.
  if (!_mainMenuController) _mainMenuController = MainMenuController::instance;
  InitPanel();
  if (InitGame* root = InitGame::Instance.get()) root->SetMusicAndSoundFromSettings();
  ShowSwitches();
}

void OptionsController::OnDestroy() {
  StopAllRoutines();
  if (instance.get() == this) instance = nullptr;
}

void OptionsController::ShowSwitches() {
  GameManager::ValidateMusicSoundButtons(musicButton.get(), soundButton.get());
}

void OptionsController::MusicSwitch() {
  if (closing_) return;
  Click();
  // The handler toggles the stored setting, applies it and saves the store.
  if (InitGame* root = InitGame::Instance.get()) root->MusicSwitchHandler();
  ShowSwitches();
}

void OptionsController::SoundSwitch() {
  if (closing_) return;
  Click();
  if (InitGame* root = InitGame::Instance.get()) root->SoundSwitchHandler();
  ShowSwitches();
}

bool OptionsController::IsPlainEmailAddress(const std::string& address) {
  const auto at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size() ||
      address.find('@', at + 1) != std::string::npos)
    return false;
  // No "?", "&", "#", ":" or "/": a query would add recipients or a body, a colon a second scheme.
  return std::all_of(address.begin(), address.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '.' || c == '-' || c == '_' || c == '+';
  });
}

void OptionsController::Mailto() {
  if (closing_) return;
  const InitGame* root = InitGame::Instance.get();
  if (root && root->isPrisonBuild()) return;
  if (!IsPlainEmailAddress(_email)) {
    engine::log::Error(
        "options panel \"{}\": the support address \"{}\" is not a plain e-mail address; the contact "
        "button opens nothing",
        object().name(), _email);
    return;
  }
  engine::OpenAddress("mailto:" + _email, engine::Engine::Current().app().headless());
}

void OptionsController::CloseOptions() {
  Close();
}

void OptionsController::BackPuttonPressed() {
  if (closing_) return;
  // The back key clicks once here and once more in the menu's close, as the close button does not.
  Click();
  Close();
}

void OptionsController::Close() {
  if (closing_) return;
  closing_ = true;
  SetActiveButtons(false);
  if (MainMenuController* menu = _mainMenuController.get()) {
    menu->CloseOptionsController();
  } else {
    Click();
    MovePanel(false);
  }
}

}  // namespace game
