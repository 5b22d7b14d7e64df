#pragma once
// A rag in the wind: a decor prop whose cloth flutters. Alone it performs now and then like any decor prop (its
// first flutter after a random [1, maxDelay] s); as part of a group (RagAnimatorScript on its parent) it never
// starts by itself and flutters only when the group sends a gust through PlayWind, in step with the others.
//
// It starts in place of the decor prop's own start: it does not listen for the win's pause of decor sounds, since a
// rag has no sound of its own to pause. Only the group's first rag reports the end of a gust (ragAnimator is set on
// it alone), so a group whose first rag is gone sends no further gust.
#include <string_view>

#include "engine/core/handle.h"
#include "game/decor/decor_animation_controller.h"

namespace game {

class RagAnimatorScript;

class RagController : public DecorAnimationController {
 public:
  bool isPartOfAnimator = false;
  engine::Ref<RagAnimatorScript> ragAnimator;  // the group, on its first rag only

  // One gust: nameAnimation for `times` cycles, back to "first" at the end.
  void PlayWind(int times, std::string_view nameAnimation);

  void Start() override;

 private:
  void StopAnimationOfRag();
};

}  // namespace game
