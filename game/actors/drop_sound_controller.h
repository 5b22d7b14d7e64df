#pragma once
// The thump of a falling body (monsters included): each solid contact that strikes faster than minimumSoundVelocity
// plays one of dropSounds on dropAS, at a volume that grows with the speed up to the source's own volume at
// maximumSoundVelocity, and then rests for pauseBetweenSound. The speed is what the contact took out of the bodies
// (at most their speed before it): a straight landing counts its whole fall, a body rolling or sliding over the
// seams of a row of blocks counts nearly nothing and stays quiet.
//
// It keeps silent for the first 1.5 s of its life while preventArrangeSound is set, so that a level settling into
// place at its start is not a drum roll. It must never leave the source at a contact's volume: the source's own
// volume comes back once the sound is over.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"

namespace game {

class DropSoundController : public engine::Component {
 public:
  // How long a new body keeps silent while preventArrangeSound is set.
  static constexpr float kArrangeSilence = 1.5f;
  // Added to a sound's length before the source's volume is put back.
  static constexpr float kClipTail = 0.2f;

  float minimumSoundVelocity = 0.3f;  // a contact must be faster than this to sound
  float pauseBetweenSound = 0.1f;
  float maximumSoundVelocity = 12;  // the contact speed that gives maximumVolume
  bool preventArrangeSound = true;  // silent for the first 1.5 s while the scene settles
  bool dropSoundEnabled = true;
  engine::Ref<engine::AudioSource> dropAS;
  std::vector<engine::AssetPath> dropSounds;
  float maximumVolume = 1;  // the source's volume at start
  bool canDropSound = false;
  float currentClipLenght = 0;
  float initVolume = 1;

  // Lets the body sound after pauseBetweenSound instead of waiting out the arrange silence: for bodies thrown into
  // a level that has long settled (a monster box's monsters). Works before and after the first frame.
  void ClearPreventArrangeSound();
  void CanDropSoundInvoke() { canDropSound = true; }

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine ResetVolumeAfter(float seconds);
};

}  // namespace game
