#include "game/localization/ui_text_localizator.h"

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/localization/localization.h"
#include "game/shell/init_game.h"

namespace game {

void UITextLocalizator::Awake() {
  if (engine::Text* text = object().GetComponent<engine::Text>()) oldText = text->text;
  Localize();
}

void UITextLocalizator::Localize() {
  engine::Text* text = object().GetComponent<engine::Text>();
  if (!text) return;
  LocalizationItem item = Utils::GetLocalizedString(oldText);
  // A later language without these settings does not give back what the label had before.
  if (item.lineSpacing != 0) text->lineSpacing = item.lineSpacing;
  text->text = item.text;
  if (item.arial && InitGame::Instance) text->UseAlternativeFont();
}

}  // namespace game
