/*
 * Enters the decor props in the component registry, each under a string name with the fields and
 * methods that can be reached by name. The clip base must be registered beforehand, since its
 * entry is looked up and dereferenced at once, and the prop's own entry then serves as the parent
 * of the rag's.
 */
#include "game/decor/decor_components.h"

#include "engine/scene/component_registry.h"
#include "game/clips/movie_clip_base.h"
#include "game/decor/decor_animation_controller.h"
#include "game/decor/rag_animator_script.h"
#include "game/decor/rag_controller.h"

namespace game {

void RegisterDecorComponents(engine::ComponentRegistry& registry) {
  using D = DecorAnimationController;
  // Run-time values such as currentNumAnimation and _initPosition are left out. The strings stand
  // apart from the C++ members, so renaming a member leaves its registered name as it was.
  const engine::ComponentType& decor =
      registry.Register<D>("DecorAnimationController")
          .Inherit(*registry.FindFor<MovieClipBase>())
          .Field("maxDelay", &D::maxDelay)
          .Field("maxTimesPerAnimation", &D::maxTimesPerAnimation)
          .Field("concreteTimes", &D::concreteTimes)
          .Field("animationNames", &D::animationNames)
          .Field("soundsOfAnimations", &D::soundsOfAnimations)
          .Field("soundsRepeating", &D::soundsRepeating)
          .Field("infinite", &D::infinite)
          .Field("useForInfiniteFirstSpecifiedAnimation", &D::useForInfiniteFirstSpecifiedAnimation)
          .Field("maxPredelForRandomInfiniteAnimation", &D::maxPredelForRandomInfiniteAnimation)
          .Field("needToSetToFirstFrameWnehStart", &D::needToSetToFirstFrameWnehStart)
          .Field("useInterval", &D::useInterval)
          .Field("intervalMin", &D::intervalMin)
          .Field("intervalMax", &D::intervalMax)
          .Field("audioSourceDecor", &D::audioSourceDecor)
          .Method("PlayInfiniteSound", &D::PlayInfiniteSound)
          .type();
  // No fields of its own: isPartOfAnimator and ragAnimator are set by the group as it wakes.
  registry.Register<RagController>("RagController").Inherit(decor);
  registry.Register<RagAnimatorScript>("RagAnimatorScript")
      .Field("animationNames", &RagAnimatorScript::animationNames)
      .Field("frequency", &RagAnimatorScript::frequency)
      .Field("maxTimes", &RagAnimatorScript::maxTimes);
}

}  // namespace game
