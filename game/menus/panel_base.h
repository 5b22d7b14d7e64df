#pragma once
// The base of every panel that slides in from above (pause menu, message boxes, win panel, options, credits):
// the slide, which counts real time so panels move while the game is paused; the set of buttons it switches
// on and off together; and the back key, which goes to the panel only while its buttons are active.
//
// A panel never decides on its own that another panel covers it: whoever opens a panel over another switches
// the lower one's buttons off, or the same Escape reaches both.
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
  // Runs whenever a slide ends, in or out; given to InitPanel.
  std::function<void()> tempActionAfterDrop;

  // Set-up, on the panel's first frame.
  void InitPanel(std::function<void()> pActionAfterDrop = {});
  // Slides in (true) or out (false), starting from the far end; a slide already running is replaced.
  void MovePanel(bool down);
  // Enables or disables the button components collected at set-up, and gates the back key the same way.
  void SetActiveButtons(bool isActive);
  virtual void BackPuttonPressed() {}

  // Panels that need their own Update call this one too, or they lose the back key.
  void Update() override;

  float slideDistance() const { return height_; }
  bool buttonsActive() const { return isButtonsActive_; }
  bool sliding() const { return IsRoutineRunning(kSlideRoutine); }

 protected:
  engine::Ref<engine::Canvas> canvasUI_;
  std::vector<engine::Ref<engine::Button>> buttonsArray_;

 private:
  static constexpr const char* kSlideRoutine = "Slide";
  engine::Routine Slide();

  float height_ = 0;
  bool isDroppingDown_ = true;
  bool isButtonsActive_ = true;
};

}  // namespace game
