#pragma once
// The black cover on the persistent root: it fades in over the screen frame by frame, loads the next scene while the
// screen is black, and fades out again (or stays black until the new scene removes it, as levels do).
//
// Its routines live on the persistent root and so survive the load they carry out. A new FadeIn abandons a running
// fade where it stands; FadeOut never stops anything.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class LoadingScreenController : public engine::Component {
 public:
  static engine::Ref<LoadingScreenController> Instance;

  engine::Ref<engine::Image> background;
  engine::Ref<engine::Text> label;
  std::string tempSceneName;

  void FadeIn(const std::string& sceneName, bool fadeOut, bool withLabel);
  void FadeOut();

  void Awake() override;
  void Start() override;

 private:
  engine::Routine FadeInRoutine(bool fadeOut);
  engine::Routine FadeOutRoutine();
  void LocalizeLabel();
};

}  // namespace game
