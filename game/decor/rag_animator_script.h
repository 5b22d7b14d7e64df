#pragma once
// A group of rags that flutter together: it sits on the parent of the rags (each child one RagController) and sends
// the same gust, one sequence for one number of cycles, to all of them at once.
//
// Gusts are tried every random [frequency / 2, frequency] s (the first wait and the period drawn once each, when the
// group is made); a try while a gust is under way does nothing. A gust counts as over 3 s after the group's first rag
// has finished it, so there are at least 3 s of calm between two gusts. The cycles of a gust are drawn from 1 to
// maxTimes - 1 (the upper end is excluded, as for every random whole number of the game).
//
// The rags learn that they belong to a group while the group wakes, before any of them starts, so none of them
// begins fluttering on its own.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class RagController;

class RagAnimatorScript : public engine::Component {
 public:
  std::vector<std::string> animationNames{"wind"};
  float frequency = 10;
  int maxTimes = 3;

  // Run time.
  std::vector<engine::Ref<RagController>> _rags;  // in child order
  bool _isPlaying = false;

  // The first rag's gust has ended: another may come 3 s from now.
  void FirstRagAnimationStopped();

  void Awake() override;

 private:
  void AnimateRags();
};

}  // namespace game
