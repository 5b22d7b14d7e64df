/*
 * Keeps the badge, the loaded language table and the stored index in step through _curIndex. Start
 * takes the index from the language that is loaded, not straight from the store; ChangeLanguage
 * moves it on, loads that table, refreshes the caption and saves.
 */
#include "game/menus/language_button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/localization/localization.h"
#include "game/shell/constants.h"
#include "game/shell/init_game.h"
#include "game/shell/services.h"

namespace game {

void LanguageButton::Start() {
  if (engine::Text* caption = _text.get()) _textLoc = caption->object().GetComponent<UITextLocalizator>();
  if (_flags.size() != static_cast<size_t>(kLanguageCount)) {
    engine::log::Error("language button \"{}\" has {} badges for {} languages; the missing ones show nothing",
                       object().name(), _flags.size(), kLanguageCount);
  }
  // The scene may have left badges active, so they all go off before the current one is shown.
  for (int i = 0; i < static_cast<int>(_flags.size()); ++i)
    ShowFlag(i, false);
  // Nothing loaded yet (a screen made before the game manager) reads as the stored or system language.
  if (Utils::appLanguage().empty()) Utils::LoadLocalizationData();
  const std::optional<LanguagesList> loaded = LanguageFromName(Utils::appLanguage());
  // A loaded name that matches no language counts as English.
  _curIndex = loaded ? static_cast<int>(*loaded) : static_cast<int>(LanguagesList::English);
  ShowFlag(_curIndex, true);
}

void LanguageButton::ChangeLanguage() {
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
  ShowFlag(_curIndex, false);
  _curIndex = (_curIndex + 1) % kLanguageCount;
  // The table has to be replaced before Localize, which looks the caption's key up in it.
  Utils::InitLocalizationData(LanguageName(static_cast<LanguagesList>(_curIndex)));
  if (UITextLocalizator* localizator = _textLoc.get()) localizator->Localize();
  ShowFlag(_curIndex, true);
  auto& store = Store();
  store.SetInt(Constants::LANGUAGE_CHOOSEN_KEY, _curIndex);
  store.Save();
}

void LanguageButton::ShowFlag(int index, bool shown) {
  // The index runs over the languages and can lie past a shorter badge list.
  if (index < 0 || index >= static_cast<int>(_flags.size())) return;
  if (engine::Image* flag = _flags[static_cast<size_t>(index)].get()) flag->object().SetActive(shown);
}

}  // namespace game
