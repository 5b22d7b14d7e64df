/*
 * Tells the component registry which mechanism components exist, which of their fields can be set
 * from outside by name, and which types they build on. Types that others inherit from have to be
 * registered first, which fixes part of the order below. Runtime state, such as the mechanism's
 * _bulkPosition, is left out.
 */
#include "game/actors/mechanism_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/batut_controller.h"
#include "game/actors/batut_pool.h"
#include "game/actors/batut_special_controller.h"
#include "game/actors/button_level_controller.h"
#include "game/actors/hinge_dynamic_joint.h"
#include "game/actors/hinge_static_joint.h"
#include "game/actors/hinge_static_joint_hard.h"
#include "game/actors/mechanism_bulk_controller.h"
#include "game/actors/mechanism_controller.h"
#include "game/actors/mechanism_trigger.h"
#include "game/actors/motor_joint_controller.h"
#include "game/clips/movie_clip_base.h"

namespace game {

void RegisterMechanismComponents(engine::ComponentRegistry& registry) {
  // The result is dereferenced unchecked, so MovieClipBase must already be registered when this
  // function is called.
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  // Each quoted name is the key for its member. Renaming a member in C++ is harmless while the
  // string stays the same, but changing the string breaks data that uses the old one.
  registry.Register<ButtonLevelController>("ButtonLevelController")
      .Field("objectForButtonMessage", &ButtonLevelController::objectForButtonMessage)
      .Field("movingpart", &ButtonLevelController::movingpart)
      .Field("distance", &ButtonLevelController::distance)
      .Field("audioSourceButton", &ButtonLevelController::audioSourceButton);
  registry.Register<MechanismController>("MechanismController")
      .Inherit(movieClipBase)
      .Field("bulkPrefab", &MechanismController::bulkPrefab)
      .Field("bulkAS", &MechanismController::bulkAS)
      .Field("sawAS", &MechanismController::sawAS)
      .Field("exitBonesAS", &MechanismController::exitBonesAS)
      .Field("bulkAudioClips", &MechanismController::bulkAudioClips);
  registry.Register<MechanismTrigger>("MechanismTrigger")
      .Field("mechanismController", &MechanismTrigger::mechanismController);
  // No fields of its own: the mechanism that makes the burst starts it by calling Init.
  registry.Register<MechanismBulkController>("MechanismBulkController").Inherit(movieClipBase);
  // ButtonPressedMessage is registered as a method, so it can be reached by name as well as by a
  // direct call.
  registry.Register<MotorJointController>("MotorJointController")
      .Inherit(movieClipBase)
      .Field("power", &MotorJointController::power)
      .Field("cycled", &MotorJointController::cycled)
      .Field("firstBody", &MotorJointController::firstBody)
      .Field("secondBody", &MotorJointController::secondBody)
      .Method("ButtonPressedMessage", &MotorJointController::ButtonPressedMessage);
  registry.Register<HingeDynamicJoint>("HingeDynamicJoint").Field("sleepBodies", &HingeDynamicJoint::sleepBodies);
  registry.Register<HingeStaticJoint>("HingeStaticJoint");
  registry.Register<HingeStaticJointHard>("HingeStaticJointHard")
      .Field("mainBody", &HingeStaticJointHard::mainBody)
      .Field("secondBodies", &HingeStaticJointHard::secondBodies);
  // The type is kept because BatutSpecialController, registered last, names it as its parent and
  // reaches the movie clip base through it.
  const engine::ComponentType& batut = registry.Register<BatutController>("BatutController")
                                           .Inherit(movieClipBase)
                                           .Field("batutSound", &BatutController::batutSound)
                                           .type();
  registry.Register<BatutPool>("BatutPool")
      .Field("pausebetweenSounds", &BatutPool::pausebetweenSounds)
      .Field("batutAS", &BatutPool::batutAS);
  registry.Register<BatutSpecialController>("BatutSpecialController")
      .Inherit(batut)
      .Field("aimPoint", &BatutSpecialController::aimPoint);
}

}  // namespace game
