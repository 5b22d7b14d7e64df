/*
 * Closes in a fixed order: the close action, the click sound, then removal of the whole box.
 */
#include "game/menus/message_box_controller.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/shell/init_game.h"

namespace game {

void MessageBoxController::Start() {
  InitPanel();
}

void MessageBoxController::SetText(const std::string& text) {
  if (engine::Text* label = messageText.get()) label->text = text;
}

void MessageBoxController::CloseMessageBox() {
  if (actionByClose) actionByClose();
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
  // With the flag off the box stays where it is, and its opener must remove it.
  if (destroyBoxWhenClose) engine::Engine::Current().Destroy(&object());
}

}  // namespace game
