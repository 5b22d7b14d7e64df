#pragma once
// The level selector screen: the levels of one room as buttons showing their stored states; pressing an open level
// starts it, back leads to the room selector. A 20-level room uses one panel, a 40-level room a pager of two.
//
// Scene changes go only through the game manager's notifications, and the component destroys itself once it has
// posted one, so a second press during the fade does nothing. It never starts a level in its first
// PAUSE_BEFORE_ACTIVE_SCREEN seconds, nor while the game is not on this screen.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_pager.h"

namespace game {

class LevelSelectorController : public engine::Component {
 public:
  static int room;  // the room whose levels are shown

  std::vector<engine::Ref<engine::SceneObject>> levelButtons20;  // each named by its level number
  std::vector<engine::Ref<engine::SceneObject>> levelButtons40;
  engine::Ref<engine::SceneObject> panel20Levels;
  engine::Ref<engine::SceneObject> panel40Levels;
  std::vector<engine::SpriteRef> levelSelectorBacks;  // one per room, index room - 1
  engine::Ref<engine::SceneObject> background;        // an Image
  engine::Ref<engine::ScrollPager> pager;             // the 40-level layout's

  void Awake() override;
  void Start() override;
  void Update() override;

  void LevelButtonPressed(engine::SceneObject* leveButton);
  void BackToTheRoomSelectorButtonPressed();
  void InitButtonsHandler(engine::SceneObject* sender);

  const std::vector<engine::Ref<engine::SceneObject>>& levelButtons() const { return _levelButtons; }
  bool roomWith40Levels() const { return _roomWith40Levels; }
  bool canEnterALevel() const { return _canEnterALevel; }

 private:
  std::vector<engine::Ref<engine::SceneObject>> _levelButtons;
  bool _roomWith40Levels = false;
  int _currentRoom = 1;
  bool _levelStarted = false;
  bool _canEnterALevel = false;
  bool _backing = false;
};

}  // namespace game
