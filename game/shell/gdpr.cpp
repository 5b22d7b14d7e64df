#include "game/shell/gdpr.h"

#include "game/shell/constants.h"
#include "game/shell/init_game.h"
#include "game/shell/services.h"

namespace game {

bool GDPR::gdprWasShown = false;

void GDPR::Start() {
  gdprWasShown = true;
  if (ConsentTextController* text = consentTextController.get()) text->UpdateText();
}

void GDPR::OkPressedHandler() {
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
  auto& store = Store();
  store.SetInt(Constants::CONSENT_PANEL_SHOWN_KEY, 1);
  store.Save();
  Scenes().Load("_QuorvaneLogo");
  // A second press must do nothing: the screen is done once it has changed the scene.
  Engine().Destroy(this);
}

}  // namespace game
