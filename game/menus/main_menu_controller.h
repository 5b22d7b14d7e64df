#pragma once
// The main menu: the hub between launches and play. It starts the current level (through the game manager, which
// owns every scene change), sends the player to the room selector, offers Eliminator mode once it is unlocked,
// asks before quitting, and keeps its logo shaking while it lives. It also hides the developers' debug unlock.
//
// Outside its debug actions it never loads a scene itself: it posts the game manager's notifications or calls its
// level flow. A handler that leaves the menu must not be able to run twice, so a second press while the cover
// fades does nothing.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class QuitGameMessage;

class MainMenuController : public engine::Component {
 public:
  static engine::Ref<MainMenuController> instance;
  // Debug action: show the Eliminator message on the next start even when it was already shown.
  static bool debugShowEliminatorMessage;

  int scullsEarned = 0;

  engine::Ref<engine::SceneObject> eliminatorButton;
  engine::Ref<engine::Image> eliminatorButtonImage;
  engine::Ref<engine::Text> eliminatorButtonScullText;
  engine::Ref<engine::SceneObject> eliminatorButtonScullImage;
  std::string eliminatorButtonIn_Anim;
  engine::Ref<engine::SceneObject> eliminatorMessage;
  engine::Ref<engine::SceneObject> closeEliminatorMessageButton;
  engine::Ref<engine::SceneObject> goblinMessageImage;
  engine::Ref<engine::Image> backEliminatorMessage;
  engine::Ref<engine::Text> textEliminatorMessage;

  engine::Ref<engine::SceneObject> logoWobbik;
  engine::Ref<engine::SceneObject> logoMonsters;
  engine::Ref<engine::Image> logoGameIMG;

  engine::TemplateRef closeGamePanelTemplate;
  engine::Ref<QuitGameMessage> _closeGamePanel;
  engine::TemplateRef optionsPanelTemplate;
  engine::Ref<engine::SceneObject> _optionsPanel;

  // The hidden debug unlock: presses on the enabler area past this count, then the four areas in order, then
  // the options panel opened and closed.
  static constexpr int kDebugEnablerPresses = 7;
  int debugEnablerPressCount = 0;
  bool debugFlag1 = false;
  bool debugFlag2 = false;
  bool debugFlag3 = false;
  bool debugFlag4 = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlayButtonPressed();
  void RoomSelectorPressed();
  void EliminatorButtonPressed();
  void CloseEliminatorMessageButtonHandler();
  void OptionsButtonHandler();
  // The options panel calls this when it closes: it slides out, then the debug unlock is tested.
  void CloseOptionsController();
  void ShowQuitGameMessage();
  void CloseQuitGameMessage();
  void ShakeLogoWobbikRepeat();
  void ShakeLogoMonstersRepeat();
  void ShakeEliminatorButton();

  void pressDebugEnablerHandler();
  void pressDebug1();
  void pressDebug2();
  void pressDebug3();
  void pressDebug4();
  void nulldebugpresses();
  // Debug buttons, shown only with the debug switch on.
  void DebugClearProgress();
  void DebugShowEliminatorMessage();
  void DebugOpenWinScreen();
  void DebugPassAllLevels();

  // The rule that decides whether the Eliminator button is offered at all, from the skulls and the store.
  static bool IsEliminatorUnlocked(int sculls);
  bool eliminatorMessageShown() const;

 private:
  void SetUpEliminatorButton();
  void ShowEliminatorMessage();
  engine::Routine FadeEliminatorMessage();
  // Posts or calls what leaves the menu, once: a second press while the cover fades in must not start it again.
  bool Leave();
  // One step of the ordered debug presses: accepted only when the step before it is done, else all is reset.
  void DebugStep(bool previousDone, bool& flag);
  void SetLogoColor(engine::Color color);

  bool leaving_ = false;
  uint64_t closedOnFrame_ = 0;
};

}  // namespace game
