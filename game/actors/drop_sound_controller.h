#pragma once
// The thump of a falling body, louder the harder it lands.
#include "engine/core/component.h"

namespace game {

class DropSoundController : public engine::Component {
 public:
  bool preventArrangeSound = true;  // silent for the first 1.5 s while the scene settles
};

}  // namespace game
