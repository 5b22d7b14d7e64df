#include "game/shell/gdpr.h"

#include "game/shell/constants.h"
#include "game/shell/services.h"

namespace game {

bool GDPR::gdprWasShown = false;

void GDPR::Start() { gdprWasShown = true; }

void GDPR::OkPressedHandler() {
  auto& store = Store();
  store.SetInt(Constants::CONSENT_PANEL_SHOWN_KEY, 1);
  store.Save();
  Scenes().Load("_QuorvaneLogo");
  // A second press must do nothing: the screen is done once it has changed the scene.
  Engine().Destroy(this);
}

}  // namespace game
