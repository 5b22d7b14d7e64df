#pragma once
// A plain message: a text, a close button (and the back key), and what to do when it closes.
#include <functional>
#include <string>

#include "engine/ui/text.h"
#include "game/menus/panel_base.h"

namespace game {

class MessageBoxController : public PanelBase {
 public:
  engine::Ref<engine::Text> messageText;
  std::function<void()> actionByClose;
  bool destroyBoxWhenClose = true;

  void Start() override;
  void SetText(const std::string& text);
  void CloseMessageBox();
  void BackPuttonPressed() override { CloseMessageBox(); }
};

}  // namespace game
