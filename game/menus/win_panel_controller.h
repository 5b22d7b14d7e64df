#pragma once
// The win panel of a room level: it counts out the skulls (and the medal) the level earned, each skull with a burst
// of bone pieces, then offers reset, back to the levels, and next level.
//
// The count-out runs on delayed calls by name (_StartSculls, _ShowSecondScull, _ShowThirdScull, _ShowMedal), so a
// skip cancels exactly what is still pending and then shows the whole result, without bursts. Every bone is made
// and parked at set-up: a burst only wakes pieces and never instantiates anything. The buttons act once
// (canInteract) and remove the panel's component; the panel stays on screen until the level controller's scene
// change takes it away.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/panel_base.h"

namespace game {

class PieceController;

class WinPanelController : public PanelBase {
 public:
  engine::Ref<engine::RectTransform> scull1;
  engine::Ref<engine::RectTransform> scull2;
  engine::Ref<engine::RectTransform> scull3;
  engine::Ref<engine::RectTransform> medal;
  std::vector<engine::TemplateRef> pieces;
  engine::Ref<engine::SceneObject> commonBorder;
  engine::Ref<engine::SceneObject> bossBorder;
  engine::Ref<engine::SceneObject> eliminatorBorder;
  engine::Ref<engine::SceneObject> posterPanel;
  std::vector<engine::Ref<engine::SceneObject>> posters;
  engine::Ref<engine::Text> numLevel;
  float pauseBeforeScull1 = 1.2f;
  float pauseBeforeScull2 = 3;
  float pauseBeforeScull3 = 1;
  float pauseBeforeMedal = 1.12f;
  float pauseBeforeMedalBoss = 1.3f;
  engine::Ref<engine::SceneObject> nextLevelButton;
  engine::Ref<engine::AudioSource> audioSourceForSounds;
  engine::AssetPath common_scull1_clip;
  engine::AssetPath common_scull2_clip;
  engine::AssetPath common_scull3_clip;
  engine::AssetPath common_medal_clip;
  engine::AssetPath boss_scull1_clip;
  engine::AssetPath boss_scull2_clip;
  engine::AssetPath boss_scull3_clip;
  engine::AssetPath boss_medal_clip;
  bool canInteract = true;
  int _tempSortingOrder = 0;

  void Start() override;
  void Update() override;

  void ResetPressed();
  void BackToTheLevelsPressed();
  void NextLevelPressed();
  void ShakeNextButton();

  int scullCount() const { return _scullCount; }
  bool needsMedal() const { return _isNeedMedal; }
  bool canSkipWinProcess() const { return _canSkipWinProcess; }
  const std::vector<engine::Ref<PieceController>>& bones() const { return bonesArray; }
  int bonesThrown() const { return bonesPointer; }

 private:
  void MakeBones();
  void StartSculls();
  void ShowSecondScull();
  void ShowThirdScull();
  void ShowMedal();
  void ShakePanelMedal();
  void ShakePanel();
  void ShowScullWithEffect(engine::RectTransform* scull);
  // Stops the count-out and shows the whole result at once, without bursts.
  void SkipCountOut();
  // Claims the panel for a button press: false without a level or once a press has acted.
  bool TakeInteraction();

  int _scullCount = 1;
  bool _isNeedMedal = false;
  bool _canSkipWinProcess = false;
  engine::Vec3 _oldMedalScale{1, 1, 1};
  bool shakingNextLevelButton = false;
  std::vector<engine::Ref<PieceController>> bonesArray;
  int bonesPointer = 0;
};

}  // namespace game
