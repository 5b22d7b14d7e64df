/*
 * Spawns meteors on a repeating timer. Start settles the interval, arms the timer, starts the
 * ambience and subscribes to the pause notification. Each tick then picks a template, a flight
 * kind and a start point, and hands the new object's MeteorController its speed, frame delay and
 * both ends of the path in one call. OnDestroy takes back the subscription and the static
 * Instance, the two references that would otherwise outlive the component.
 */
#include "game/environment/meteors_creator_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/environment/meteor_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/notification_center.h"

namespace game {

engine::Ref<MeteorsCreatorController> MeteorsCreatorController::Instance;

namespace {
// Adding and removing both build the callback here, so the removal names the same object and
// method as the registration.
NotificationCenter::Callback PauseCallback(MeteorsCreatorController* spawner) {
  return NotificationCenter::Callback::Bind(spawner, &MeteorsCreatorController::PauseSound);
}

// An unset or destroyed marker reads as height 0 instead of being dereferenced.
float YOf(const engine::Ref<engine::SceneObject>& marker) {
  const engine::SceneObject* o = marker.get();
  return o ? o->transform().position().y : 0;
}

float XOf(const engine::Ref<engine::SceneObject>& marker) {
  const engine::SceneObject* o = marker.get();
  return o ? o->transform().position().x : 0;
}
}  // namespace

void MeteorsCreatorController::Start() {
  Instance = this;
  engine::Engine& engine = engine::Engine::Current();
  // 0 is a device that did not say how much memory it has; it is not taken for a small one.
  const int memory = engine.app().systemMemoryMB();
  // inited is tested before Instance(), so a scene without a game manager does not bring one in
  // just to read isLowDevice.
  const bool small =
      (memory > 0 && memory <= kSmallDeviceMemoryMB) || (GameManager::inited && GameManager::Instance().isLowDevice);
  if (small) {
    // Scales the fields in place, before the timer reads them: the defaults 2 and 4 become 4.4 and
    // 8.8 seconds.
    frequencyMin *= kSmallDeviceSlowdown;
    frequencyMax *= kSmallDeviceSlowdown;
  }
  // Reports without stopping: the timer is still armed, and a missing marker counts as coordinate
  // 0.
  if (!posTopLeft || !posTopRight || !posBottomY)
    engine::log::Error("meteors \"{}\": posTopLeft, posTopRight and posBottomY must all be set", object().name());
  CallRepeating(kCreateCall, frequencyMin, frequencyMax, [this] { CreateMeteorit(); });
  GameManager::PlaySound(meteoritControllerAS.get());
  NotificationCenter::getI().addCallback(Constants::PAUSE_DECOR_SOUND_NOTIFY, PauseCallback(this));
  listening_ = true;
}

void MeteorsCreatorController::OnDestroy() {
  // listening_ is set at the end of Start, so a component destroyed before it started has nothing
  // to remove.
  if (listening_) NotificationCenter::getI().removeCallback(Constants::PAUSE_DECOR_SOUND_NOTIFY, PauseCallback(this));
  // Comparing slots keeps a spawner that goes late from clearing the Instance a newer one has
  // already set.
  if (Instance.slotId() == slotId()) Instance = nullptr;
}

void MeteorsCreatorController::PauseSound(engine::SceneObject*) {
  if (engine::AudioSource* source = meteoritControllerAS.get()) source->Pause();
}

// With the top at 6, the bottom at -4 and degree 45, drop is 10 and tan(45 rad) about 1.62, so a
// meteor starting at x = 3 ends near x = -13.2, y = -4.
engine::Vec3 MeteorsCreatorController::EndOfFlight(float startX) const {
  const float drop = YOf(posTopLeft) - YOf(posBottomY);
  return {startX - drop * std::tan(degree), YOf(posBottomY), 0};
}

void MeteorsCreatorController::CreateMeteorit() {
  if (!canCreate) return;
  engine::Engine& engine = engine::Engine::Current();
  engine::Random& random = engine.random();
  const engine::TemplateRef& kind = random.value() > 0.5f ? smallMeteorPrefab : bigMeteorPrefab;
  engine::SceneObject* meteor = engine.Instantiate(kind);
  if (!meteor) return;
  engine::Transform& t = meteor->transform();
  engine::Vec3 scale = t.localScale();
  // The shake is added, not multiplied, and drawn per axis: a template scale of 0.1 varies by up
  // to 3 percent.
  scale.x += random.Range(-kScaleShake, kScaleShake);
  scale.y += random.Range(-kScaleShake, kScaleShake);
  scale.z += random.Range(-kScaleShake, kScaleShake);
  t.SetLocalScale(scale);
  // The integer Range has to leave out its upper bound here, giving indexes 0 to 3 for the four
  // kinds.
  const MeteoritTypes& type =
      _meteoritTypes[static_cast<size_t>(random.Range(0, static_cast<int>(_meteoritTypes.size())))];
  const float startX = random.Range(XOf(posTopLeft), XOf(posTopRight));
  const engine::Vec3 start{startX, YOf(posTopLeft), 0};
  MeteorController* controller = meteor->GetComponent<MeteorController>();
  if (!controller) {
    engine::log::Error("meteors \"{}\": template \"{}\" has no MeteorController at its root", object().name(),
                       kind.name);
    // Without a controller the object would never be launched, so it is removed again.
    engine.Destroy(meteor);
    return;
  }
  controller->InitMeteorit(type.speed, type.framesDelay, start, EndOfFlight(startX));
}

}  // namespace game
