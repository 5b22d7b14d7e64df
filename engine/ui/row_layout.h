#pragma once
// A row of interface elements: the active children of its object side by side, in their order and `spacing` canvas
// units apart, the row centred on the object's rectangle. Only x is arranged; each child keeps its own y and size.
//
// An inactive child takes no room, so a button that is not offered (yet) leaves the others balanced instead of a
// gap, and the row makes room again the moment it is shown. Widths are the children's rectangles, not their scaled
// size: a button growing in from nothing has its place from the start and its neighbours do not slide about.
//
// The layout pass arranges the row before it lays out or hit-tests the children, so a child's anchored x is the
// row's to decide; never tween it.
#include "engine/core/component.h"

namespace engine {

class RowLayout : public Component {
 public:
  float spacing = 40;

  void Arrange() const;
};

}  // namespace engine
