#pragma once
// Rising stakes: stakes that shoot up out of their trough when a level button is pressed, kill what their trigger
// area (KolyaTriggerController, on the stakes' tips) reports, stay up delayBeforeDown seconds and sink back.
//
// The rise takes a few hundredths of a second in steps of 0.3 (-0.5, -0.2, 0.1, 0.35 with the defaults), the sink
// steps of 0.022 (0.1 with fastHidding). A new press restarts the rise from wherever the stakes are and schedules
// another sink; it never cancels a sink an earlier rise scheduled, so stakes pressed twice sink at the first
// rise's time and then once more. Outside a level (no level controller) they never rise. Each kill shows the blood
// on the stakes, tinted with the game's blood colour; a monster dies without its sharp-kill delay unless
// ignoreMonsterDeadDelay is cleared.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class KolyaController : public engine::Component {
 public:
  // The step of the rise, and of the sink (normal and fast), in local units; one step per wait of kStepSeconds.
  static constexpr float kRiseStep = 0.3f;
  static constexpr float kSinkStep = 0.022f;
  static constexpr float kFastSinkStep = 0.1f;
  static constexpr float kStepSeconds = 0.01f;

  engine::Ref<engine::SceneObject> kolya;       // the stakes, moved up and down
  engine::Ref<engine::SpriteRenderer> srKolya;  // the blood on the stakes
  float minY = -0.5f;                           // local height when sunk
  float maxY = 0.35f;                           // local height when raised
  bool fastHidding = false;
  bool ignoreMonsterDeadDelay = true;
  float delayBeforeDown = 3;
  engine::Ref<engine::AudioSource> audioSourceKolyaUp;
  engine::Ref<engine::AudioSource> audioSourceKolyaDown;

  // Sent by a level button.
  void ButtonPressedMessage();
  // Called by the trigger area for each collider entering it, raised or not.
  void Kill(engine::Collider& collider);
  // The delayed call "_DownAfterPause".
  void DownAfterPause();

  void Awake() override;

 private:
  engine::Routine Rise();
  engine::Routine Sink();
  float StakesY() const;
  void SetStakesY(float y) const;
};

}  // namespace game
