#pragma once
// The options panel over the main menu: the music and sound switches, the language button (its own component) and
// the contact button that writes to the game's support. It slides in and out as every panel does and hands its
// closing to the menu that opened it, which slides it out and tests the hidden debug unlock.
//
// It never opens anything but a "mailto:" address built from its own support address, and only when that address
// is a plain one (no query, no second scheme): a designer's typo must not turn the contact button into a link.
// Once closing it ignores every further press and the back key, or the menu would test its unlock twice.
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "game/menus/panel_base.h"

namespace game {

class MainMenuController;

class OptionsController : public PanelBase {
 public:
  static engine::Ref<OptionsController> instance;  // the open panel, none when closed

  engine::Ref<MainMenuController> _mainMenuController;  // the menu that opened it; else the menu's instance
  engine::Ref<engine::Image> musicButton;
  engine::Ref<engine::Image> soundButton;
  std::string _email = "support@grumblenook.example";

  void Start() override;
  void OnDestroy() override;

  void MusicSwitch();
  void SoundSwitch();
  void Mailto();
  void CloseOptions();
  void BackPuttonPressed() override;

  // Whether the support address may follow "mailto:": one "@" between a non-empty name and domain, and only the
  // characters of a plain address.
  static bool IsPlainEmailAddress(const std::string& address);

 private:
  // Hands the panel to the menu (or slides it out itself when no menu opened it), once.
  void Close();
  void ShowSwitches();

  bool closing_ = false;
};

}  // namespace game
