#pragma once
// The base of every panel that slides in from above (pause menu, message boxes, win panel, options, credits): the
// slide, which counts real time so panels move while the game is paused; the set of buttons it switches on and off
// together; and the back key, which goes to the panel only while its buttons are active.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

class PanelBase : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> parentsWithButtns;
  engine::Ref<engine::RectTransform> parentForMove;
  engine::Ref<engine::RectTransform> backPanel;
  bool shouldDropDown = false;
  bool shouldBeDestroyedWhenDropUp = false;

  // Set-up, on the panel's first frame: the action runs whenever a slide ends.
  void InitPanel(std::function<void()> pActionAfterDrop = {});
  void MovePanel(bool down);
  void SetActiveButtons(bool isActive);
  virtual void BackPuttonPressed() {}

  void Update() override;

  float slideDistance() const { return height_; }
  bool buttonsActive() const { return isButtonsActive_; }

 protected:
  engine::Ref<engine::Canvas> canvasUI_;
  std::vector<engine::Ref<engine::Button>> buttonsArray_;

 private:
  engine::Routine Slide();

  float height_ = 0;
  bool isDroppingDown_ = true;
  bool isButtonsActive_ = true;
  std::function<void()> tempActionAfterDrop_;
};

}  // namespace game
