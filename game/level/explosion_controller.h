#pragma once
// A blast: made in advance by each bomb (and barrel), parked out of view and inactive until its owner blows it.
// At frame 5 of its clip it finds every actor inside explosionRadius that it can see along a straight line, pushes
// the bodies it may push away from the centre (harder the farther they are: the push is not normalised), and then
// tells each actor it saw that it was hit; another bomb so hit goes off at once.
//
// It blows only once. Actors are told after the whole area has been searched and pushed, never during the search:
// a hit actor may break, throw pieces or destroy itself, which must not change what this blast sees. A collider
// that some other object stands in front of is shadowed only when every explosion point of its actor is.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"
#include "game/clips/movie_clip_base.h"

namespace game {

class ExplosionController : public MovieClipBase {
 public:
  // The blast takes effect once this frame of its clip has been reached.
  static constexpr int kEffectFrame = 5;
  static constexpr float kRemoveAfterSeconds = 3;

  float explosionRadius = 1.5f;
  float pushPower = 200;
  std::vector<engine::AssetPath> explosionSounds;
  engine::Ref<engine::AudioSource> audioSource;
  bool blowing = false;

  // Readies the clip; the owner deactivates the explosion where it parks it.
  void InitExplosion();
  void Blow();

  void KillAround();

 private:
  void EndOfExplosion();
};

}  // namespace game
