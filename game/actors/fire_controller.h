#pragma once
// A fire: once started it burns to the end of the level and is never put out. Every freqOfCheckingWhoIsInFire
// seconds it takes powerOfFire lives from each actor standing in its trigger area that counts lives (fires of one
// level tick out of step, from a random first delay). Actors already inside when it starts are found by a sweep of
// firstTriggerRadius; later ones by entering the area. A barrel prepares its fire hidden (InitFire), then starts it
// and settles it on the ground where it blew (AjustFireWithCoords).
//
// The list of actors in the fire keeps an emptied slot for one that left until the next tick removes it, so a tick
// never sees the list shrink under it. Outside a level (no level controller) a fire does nothing.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/clips/movie_clip_base.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class FireController : public MovieClipBase {
 public:
  // Running base of the fires' clip orders: each fire adds kOrderStep before using it.
  static int order;
  static constexpr int kOrderStep = 200;
  static constexpr const char* kFlameSequence = "onlyOneAnimation";
  static constexpr const char* kBottomPointChild = "bottomPoint";
  // The settling circle: thin enough to find the ground right under the fire's centre.
  static constexpr float kGroundProbeRadius = 0.11f;
  // The side probes reach this fraction of the fire's width and keep it that far from a wall.
  static constexpr float kWallClearanceDivisor = 2.8f;

  int powerOfFire = 10;
  float freqOfCheckingWhoIsInFire = 1;
  float firstTriggerRadius = 1;
  engine::Ref<engine::SceneObject> _bottomPoint;  // the fire's foot
  std::vector<engine::Ref<BaseActor>> collidersInFire;
  uint32_t _staticMask = 0;
  bool _inited = false;

  void InitFire();
  void StartFire();
  void AjustFireWithCoords(engine::Vec3 pos);
  // One tick: the delayed call "_CheckFire".
  void CheckFire();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool Holds(const BaseActor& actor) const;
};

}  // namespace game
