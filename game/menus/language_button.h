#pragma once
// The language button, on the options panel and on the consent screen: it shows the badge of the loaded language
// and, when pressed, loads the next one (after the last, the first again), translates its own caption and stores
// the choice for the next start.
//
// It cycles through the game's languages whatever number of badges a screen gives it, so the stored index is always
// a valid language; a missing badge only leaves that language without a picture. It re-translates its own caption
// only: other labels on screen keep their text until their screen is made again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localization/ui_text_localizator.h"

namespace game {

class LanguageButton : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> _flags;  // one per language, in the languages' order
  engine::Ref<engine::Text> _text;                 // the caption
  engine::Ref<UITextLocalizator> _textLoc;         // the caption's localizer, found before the first frame
  int _curIndex = 0;                               // the language shown

  void Start() override;
  void ChangeLanguage();

 private:
  void ShowFlag(int index, bool shown);
};

}  // namespace game
