/*
 * Turns the markers of the localised consent text into colour tags, then uses the same colours to
 * tell which link was clicked. UpdateText writes the tags into the label; LinkOpener passes the
 * word found at the click to OpenLink, which searches it for a colour value. A word that comes
 * without its tag therefore matches neither link.
 */
#include "game/shell/consent_text_controller.h"

#include "engine/core/address_opener.h"
#include "engine/core/engine.h"
#include "game/localization/localization.h"
#include "game/localization/ui_text_utilities.h"

namespace game {

namespace {
// The privacy policy's words are marked #878fff, the partners' #878ffe: one digit apart, told apart by the click.
constexpr const char* kPrivacyColor = "#878fff";
constexpr const char* kPartnersColor = "#878ffe";

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement containing the marker is not
  // replaced again. The marker must not be empty: it would match at every position without end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
}  // namespace

void ConsentTextController::UpdateText() {
  engine::Text* label = text.get();
  if (!label) return;
  std::string s = Utils::GetLocalizedString("_loc_consent").text;
  ReplaceAll(s, "#s1#", std::string("<color=") + kPrivacyColor + ">");
  ReplaceAll(s, "#s2#", "</color>");
  ReplaceAll(s, "#a1#", std::string("<color=") + kPartnersColor + ">");
  ReplaceAll(s, "#a2#", "</color>");
  label->text = s;
}

void ConsentTextController::OpenLink(const std::string& clickedWord) {
  const bool headless = engine::Engine::Current().app().headless();
  if (clickedWord.find(kPrivacyColor) != std::string::npos) {
    engine::OpenAddress(Utils::GetLocalizedString("_loc_quorvanePrivacyLink").text, headless);
  } else if (clickedWord.find(kPartnersColor) != std::string::npos) {
    engine::OpenAddress(secondPrivacyPolicyAddress, headless);
  }
}

void LinkOpener::OnPointerClick(const engine::PointerEventData& event) {
  engine::Text* label = textComp.get();
  ConsentTextController* controller = consentTextController.get();
  if (!label || !controller) return;
  controller->OpenLink(UITextUtilities::FindIntersectingWord(*label, event.position));
}

}  // namespace game
