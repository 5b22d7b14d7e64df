#pragma once
// The game camera: orthographic, its size being half the visible height in world units. Drawing arrives with the
// renderer; until then the camera carries the size that every scene's layout is fitted to.
#include "engine/core/component.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
};

}  // namespace engine
