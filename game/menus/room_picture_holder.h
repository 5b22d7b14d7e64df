#pragma once
// The pictures of one room page of the room selector: what the page's image shows while the room is opened, closed
// or completed. It only holds them; the room selector chooses, so a page never decides its own state.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"

namespace game {

class RoomPictureHolder : public engine::Component {
 public:
  engine::SpriteRef openedSprite;
  engine::SpriteRef closedSprite;
  engine::SpriteRef completedSprite;
  // A room this build has no levels for yet: its page can never be entered, whatever the store says.
  engine::SpriteRef comingSprite;
  engine::Ref<engine::SceneObject> comingLabel;  // says "coming soon" over comingSprite; hidden otherwise
};

}  // namespace game
