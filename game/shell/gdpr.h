#pragma once
// The consent screen of a first launch: marks that it was shown in this run, and on OK stores the consent and goes
// to the logo screen. Its text, links and language button are drawn by the interface.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/shell/consent_text_controller.h"

namespace game {

class GDPR : public engine::Component {
 public:
  static bool gdprWasShown;  // the consent screen has started in this run

  engine::Ref<ConsentTextController> consentTextController;
  engine::Ref<engine::SceneObject> languageButton;  // cycles the language (the options' language button)

  void Start() override;
  void OkPressedHandler();
};

}  // namespace game
