/*
 * Binds the text names used in scene and template files to members of three component types, with
 * one chained registration per type. A Field call pairs a name with a pointer to a data member,
 * and a Method call pairs one with a member function. The strings stand apart from the C++
 * identifiers, so a member can be renamed without touching content, while a changed string changes
 * what files must say.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/cut_scene_player.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
  // The controller field has its own type, AnimationControllerAsset, whose FieldCodec loads and
  // checks the animation file while the field is being read.
  registry.Register<Animator>("Animator").Field("controller", &Animator::controller).Field("speed", &Animator::speed);
  // Two names differ from their members: "maxParticles" is kept in maxParticles_ and
  // "sortingLayerName" in layer_.
  registry.Register<ParticleSystem>("ParticleSystem")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("duration", &ParticleSystem::duration)
      .Field("maxParticles", &ParticleSystem::maxParticles_)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("angularVelocity", &ParticleSystem::angularVelocity)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("direction", &ParticleSystem::direction)
      .Field("spread", &ParticleSystem::spread)
      .Field("boxSize", &ParticleSystem::boxSize)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("sortingLayerName", &ParticleSystem::layer_)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear);
  // Names such as "loop" and "Play" also occur for ParticleSystem; they do not clash, because each
  // chain hangs off its own Register call.
  registry.Register<CutScenePlayer>("CutScenePlayer")
      .Field("clip", &CutScenePlayer::clip)
      .Field("playOnAwake", &CutScenePlayer::playOnAwake)
      .Field("loop", &CutScenePlayer::loop)
      .Field("clock", &CutScenePlayer::clock)
      .Field("onEnd", &CutScenePlayer::onEnd)
      .Method("Play", &CutScenePlayer::Play)
      .Method("Stop", &CutScenePlayer::Stop)
      .Method("Pause", &CutScenePlayer::Pause)
      .Method("Resume", &CutScenePlayer::Resume);
}

}  // namespace engine
