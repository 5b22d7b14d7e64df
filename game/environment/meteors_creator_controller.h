#pragma once
// The meteor shower of a level (boss levels too): after frequencyMin seconds, and then every frequencyMax seconds,
// a meteor (small or big, even odds, its scale shaken a little) starts at a random point of the line from
// posTopLeft to posTopRight and flies down to the height of posBottomY, slanted by `degree` (an angle in radians,
// so the default 45 leans about 58 degrees from the vertical: 10 units down carry it about 16.2 to the left), at one
// of four speeds. The shower's ambience, meteoritControllerAS, plays from the start and pauses when the level is
// won ("PAUSE_DECOR_SOUND_NOTIFY").
//
// Instance is the spawner of the running level, cleared when it goes. Clearing canCreate (the bosses do, between
// phases) keeps the timer running and only skips the meteors it would make. Small devices (512 MB or less, or a
// low device) wait 2.2 times as long.
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"
#include "game/environment/meteorit_types.h"

namespace game {

class MeteorsCreatorController : public engine::Component {
 public:
  static engine::Ref<MeteorsCreatorController> Instance;
  static constexpr const char* kCreateCall = "_CreateMeteorit";
  static constexpr float kSmallDeviceSlowdown = 2.2f;
  static constexpr int kSmallDeviceMemoryMB = 512;
  static constexpr float kScaleShake = 0.003f;

  float frequencyMin = 2;  // seconds before the first meteor
  float frequencyMax = 4;  // seconds between meteors
  float degree = 45;       // the flight's slant, used as radians
  engine::Ref<engine::SceneObject> posTopLeft;
  engine::Ref<engine::SceneObject> posTopRight;
  engine::Ref<engine::SceneObject> posBottomY;
  engine::TemplateRef smallMeteorPrefab;
  engine::TemplateRef bigMeteorPrefab;
  bool canCreate = true;
  engine::Ref<engine::AudioSource> meteoritControllerAS;
  static constexpr std::array<MeteoritTypes, 4> _meteoritTypes = {
      MeteoritTypes(0.049f, 7.0f), MeteoritTypes(0.039f, 5.0f), MeteoritTypes(0.035f, 6.0f),
      MeteoritTypes(0.032f, 5.5f)};

  // Makes and launches one meteor, unless canCreate is clear (the delayed call "_CreateMeteorit").
  void CreateMeteorit();
  // Where a meteor starting at startX ends: the bottom height, shifted left along the slant.
  engine::Vec3 EndOfFlight(float startX) const;
  // The "PAUSE_DECOR_SOUND_NOTIFY" handler.
  void PauseSound(engine::SceneObject* sender);

  void Start() override;
  void OnDestroy() override;

 private:
  bool listening_ = false;
};

}  // namespace game
