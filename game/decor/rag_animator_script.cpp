/*
 * Drives a group of rags through one shared flag: a timed try raises _isPlaying and sends the
 * gust, and the first rag's report lowers it after a delay. Tries that find the flag up are
 * dropped, not queued.
 */
#include "game/decor/rag_animator_script.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/decor/rag_controller.h"

namespace game {

namespace {
constexpr float kCalmAfterGust = 3;
}  // namespace

void RagAnimatorScript::Awake() {
  const auto& children = object().children();
  if (children.empty()) return;
  for (engine::SceneObject* child : children) {
    RagController* rag = child->GetComponent<RagController>();
    if (!rag) {
      engine::log::Error("rag group \"{}\": its child \"{}\" is not a rag", object().name(), child->name());
      continue;
    }
    // Tested before the append, so it picks the first child that really is a rag; without this
    // link no report would come to lower _isPlaying.
    if (_rags.empty()) rag->ragAnimator = this;
    rag->isPartOfAnimator = true;
    _rags.emplace_back(rag);
  }
  engine::Random& random = engine::Engine::Current().random();
  const float firstDelay = random.Range(frequency / 2, frequency);
  const float period = random.Range(frequency / 2, frequency);
  // With frequency 10, draws of 6 and 8 give tries at 6, 14 and 22 s. A gust sent at 6 whose first
  // rag ends at 12 holds the flag until 15, so the try at 14 is lost and the next gust comes at
  // 22.
  CallRepeating("_AnimateRags", firstDelay, period, [this] { AnimateRags(); });
}

void RagAnimatorScript::AnimateRags() {
  if (_isPlaying || animationNames.empty()) return;
  _isPlaying = true;
  engine::Random& random = engine::Engine::Current().random();
  const std::string& name =
      animationNames[static_cast<size_t>(random.Range(0, static_cast<int>(animationNames.size())))];
  const int times = random.Range(1, maxTimes);
  for (const engine::Ref<RagController>& rag : _rags)
    rag.With([&](RagController& r) { r.PlayWind(times, name); });
}

void RagAnimatorScript::FirstRagAnimationStopped() {
  CallLater("_CanPlayAnimations", kCalmAfterGust, [this] { _isPlaying = false; });
}

}  // namespace game
