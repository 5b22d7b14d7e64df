#pragma once
// A level background picture, streamed from a PNG file rather than kept in an atlas page: the object is named after
// its picture ("room1_night"; a day picture ends in "_day"), which is read from "backs/" + name + ".png" of the
// streaming-assets folder, or from "backsLow/" on a low device (half the size, drawn at twice the scale).
//
// The root object keeps the last night and the last day picture across scenes, so restarting a level, or a level
// that shows the same picture as the one before, never reads the file again. A missing or broken picture is logged
// naming the file, the object keeps whatever sprite it had, and nothing is cached for it.
#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace game {

class BackgroundOfLevelController : public engine::Component {
 public:
  bool inited = false;
  std::string pathToPicBack;  // the file the picture came from (or was looked for at)
  float scaleT = 1.72f;
  int widthT = 1024;
  engine::SpriteRef textureTemp;  // the picture in use
  // Levels load their backgrounds as they wake; a scene that wants to choose the moment clears this and calls
  // InitBack through its own wiring.
  bool initOnAwake = true;

  // Loads and shows the picture, once.
  void InitBack();

  void Awake() override;
};

}  // namespace game
