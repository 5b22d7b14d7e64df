#pragma once
// One level button of a level selector: shows a level's stored state (locked, open, one to three skulls, the medal,
// a boss poster) and shakes when it is the level the player is on, or shows that the level is coming soon when the
// build does not have it yet. It only shows; pressing is the selector's.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "game/shell/game_enums.h"

namespace game {

class LevelButtonController : public engine::Component {
 public:
  engine::Ref<engine::Text> levelNum;
  engine::Ref<engine::SceneObject> completedSign;
  engine::Ref<engine::SceneObject> lockSign;
  engine::Ref<engine::SceneObject> scull1;
  engine::Ref<engine::SceneObject> scull2;
  engine::Ref<engine::SceneObject> scull3;
  engine::Ref<engine::SceneObject> emptyScull1;
  engine::Ref<engine::SceneObject> emptyScull2;
  engine::Ref<engine::SceneObject> emptyScull3;
  engine::Ref<engine::SceneObject> medal;
  engine::Ref<engine::SceneObject> comingSign;  // the "coming soon" label of a level the build lacks
  engine::Ref<engine::SceneObject> poster;
  std::vector<engine::Ref<engine::SceneObject>> posters;  // one per room, index room - 1
  bool bossLevel = false;

  void SetLevelButton(int pNumRoom, int pLevelNum, LevelState levelState, bool pEliminatorLevel);
  // A level the build lacks: neither locked (it would look locked for good) nor open, and never pressable,
  // whatever the store holds for it.
  void ShowComingSoon();

 private:
  void ShowSkulls(int full, bool withMedal);
};

}  // namespace game
