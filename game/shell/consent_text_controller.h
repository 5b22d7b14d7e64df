#pragma once
// The consent text with its two privacy links shown in colour, and what a click on a link opens.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text.h"

namespace game {

class ConsentTextController : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  // The partners' privacy policy, the second link of the text.
  std::string secondPrivacyPolicyAddress = "https://grumblenook.example/partners-privacy";

  void UpdateText();
  // Opens the link a clicked word belongs to; a word without a link colour opens nothing.
  void OpenLink(const std::string& clickedWord);
};

// Hands a click on the consent text to the controller, with the word under the pointer.
class LinkOpener : public engine::Component, public engine::PointerClickHandler {
 public:
  engine::Ref<engine::Text> textComp;
  engine::Ref<ConsentTextController> consentTextController;

  void OnPointerClick(const engine::PointerEventData& event) override;
};

}  // namespace game
