/*
 * Turns a level's stored state into which parts of its button are visible and whether it can be
 * pressed. SetLevelButton handles the current-level shake, then the caption and lock, then the
 * skulls, and last the boss poster, which overrides the caption set earlier. ShowComingSoon is the
 * alternative for the same button, and both go through Show, which skips parts the scene left
 * unset.
 */
#include "game/menus/level_button_controller.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/shell/constants.h"
#include "game/shell/services.h"

namespace game {

namespace {

constexpr float kShakeDegrees = 5, kShakeSeconds = 1;
constexpr float kPosterDrop = 22;

void Show(const engine::Ref<engine::SceneObject>& part, bool shown) {
  if (engine::SceneObject* o = part.get()) o->SetActive(shown);
}

}  // namespace

void LevelButtonController::ShowSkulls(int full, bool withMedal) {
  const engine::Ref<engine::SceneObject>* empties[] = {&emptyScull1, &emptyScull2, &emptyScull3};
  const engine::Ref<engine::SceneObject>* skulls[] = {&scull1, &scull2, &scull3};
  for (int i = 0; i < 3; ++i) {
    // The empty skulls appear as a set once one is earned: for full = 2 all three empties show,
    // with skulls 1 and 2 shown as well.
    Show(*empties[i], full > 0);
    Show(*skulls[i], i < full);
  }
  Show(medal, withMedal);
}

void LevelButtonController::SetLevelButton(int pNumRoom, int pLevelNum, LevelState levelState,
                                           bool pEliminatorLevel) {
  Show(comingSign, false);
  auto& store = Store();
  // A common level number repeats from room to room, so the room must match too; eliminator levels
  // are compared by number alone.
  if (pEliminatorLevel || pNumRoom == store.GetInt(Constants::CURRENT_ROOM)) {
    const char* currentKey =
        pEliminatorLevel ? Constants::CURRENT_LEVEL_ELIMINATOR_KEY : Constants::CURRENT_LEVEL_KEY;
    if (pLevelNum == store.GetInt(currentKey))
      engine::Tween::ShakeRotation(&object(), kShakeDegrees, kShakeSeconds)
          .Name("shakePlusTween")
          .Loop()
          .Local()
          .IgnoreTimeScale();
  }

  engine::Text* label = levelNum.get();
  // Room 3, level 12 reads "3-12"; an eliminator level 12 reads "12".
  const std::string caption =
      pEliminatorLevel ? std::to_string(pLevelNum) : std::to_string(pNumRoom) + "-" + std::to_string(pLevelNum);
  engine::Button* button = object().GetComponent<engine::Button>();
  const bool closed = levelState == LevelState::CLOSED;
  if (label) {
    label->SetEnabled(!closed);
    if (!closed) label->text = caption;
  }
  Show(completedSign, !closed && levelState != LevelState::OPENED);
  Show(lockSign, closed);
  if (button) button->interactable = !closed;

  // Eliminator buttons keep their skulls and medal as the scene placed them.
  if (!pEliminatorLevel) {
    switch (levelState) {
      case LevelState::CLOSED:
      case LevelState::OPENED:
        ShowSkulls(0, false);
        break;
      case LevelState::PASSED_1:
      case LevelState::PASSED_2:
      case LevelState::PASSED_3:
        // This relies on the passed states following OPENED one by one in the enum: PASSED_2 then
        // gives 2 skulls.
        ShowSkulls(static_cast<int>(levelState) - static_cast<int>(LevelState::OPENED), false);
        break;
      case LevelState::PASSED_4:
        ShowSkulls(3, true);
        break;
    }
  }

  if (!bossLevel) return;
  if (!closed) Show(poster, true);
  if (levelState == LevelState::OPENED) {
    if (engine::SceneObject* p = poster.get()) {
      engine::Vec3 at = p->transform().localPosition();
      // The drop is relative to where the poster stands, so an open boss button should be set
      // once: y = 100 becomes 78, and a second call would make it 56.
      at.y -= kPosterDrop;
      p->transform().SetLocalPosition(at);
    }
  }
  // This must come after the caption code above, which enables the label for a level that is not
  // closed.
  if (label) label->SetEnabled(false);
  const int index = pNumRoom - 1;
  if (index >= 0 && index < static_cast<int>(posters.size())) Show(posters[static_cast<size_t>(index)], true);
}

void LevelButtonController::ShowComingSoon() {
  if (engine::Text* label = levelNum.get()) label->SetEnabled(false);
  Show(completedSign, false);
  Show(lockSign, false);
  ShowSkulls(0, false);
  Show(poster, false);
  Show(comingSign, true);
  if (engine::Button* button = object().GetComponent<engine::Button>()) button->interactable = false;
}

}  // namespace game
