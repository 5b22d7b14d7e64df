#pragma once
// A marker area that a swinging blade passes through: each pass after the first plays the swish, louder the faster
// the blade moves (full volume from maxSpeed up). Silent outside a level, after the win, while a swish is still
// playing, and for anything but the blade it listens to. Its marker picture is for the level's author only and
// must never show in a level: it is hidden before the first frame. It never harms what passes through it.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class SawSoundTrigger : public engine::Component {
 public:
  float maxSpeed = 0;
  engine::Ref<engine::Collider> whoNeedToListen;  // the blade's collider
  bool skipFirstEnter = true;                     // the blade starts inside or swings in from its rest: no swish
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::AudioSource> sawSoundTriggerAS;
  engine::Ref<engine::Rigidbody2D> whoNeedToListenRigidBody;
  float maxVolume = 1;  // the source's volume at start

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
