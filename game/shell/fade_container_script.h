#pragma once
// Fades a group of sprites in or out when a notification arrives (the day showing through at the end of a level):
// the sprite of each direct child's first child, all following the first one's colour.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"

namespace game {

enum class FadeType { FADE_IN = 0, FADE_OUT = 1 };

class FadeContainerScript : public engine::Component {
 public:
  FadeType fadeType = FadeType::FADE_IN;
  float fadeSpeed = 1.8f;
  std::string notifyMessage = "FADE_MESSAGE_NOTIFY";

  void Start() override;
  void OnDestroy() override;
  void Fade(engine::SceneObject* sender);
  // Toggles every direct child's active state (for scene events).
  void SwitchChilds();

 private:
  engine::Routine FadeRoutine();
  std::vector<engine::Ref<engine::SpriteRenderer>> childsSRArray_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::FadeType> {
  static constexpr std::array<std::pair<std::string_view, game::FadeType>, 2> values{
      {{"FADE_IN", game::FadeType::FADE_IN}, {"FADE_OUT", game::FadeType::FADE_OUT}}};
};
