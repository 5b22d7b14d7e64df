#pragma once
// The main menu's quit prompt: a panel that asks before the application ends. Yes saves the store and asks the
// application to quit; the close button and the back key hand back to the menu, which removes the panel.
//
// The panel never destroys itself: the menu owns the one live prompt and forgets it when it goes, so a second
// prompt can never stack on the first.
#include <cstdint>

#include "engine/core/handle.h"
#include "game/menus/panel_base.h"

namespace game {

class MainMenuController;

class QuitGameMessage : public PanelBase {
 public:
  engine::Ref<MainMenuController> _mainMenuController;
  // The frame the menu opened it in: the key press that opened it must not also close it.
  uint64_t openedOnFrame = 0;

  void Start() override;
  void Update() override;
  void QuitGame();
  void CloseMessageBox();
  void BackPuttonPressed() override { CloseMessageBox(); }
};

}  // namespace game
