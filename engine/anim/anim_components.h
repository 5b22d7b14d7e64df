#pragma once
// Registers the animation components (Animator, ParticleSystem, CutScenePlayer) with the component registry, so scene
// and template files can name them. Call once at start-up, with the game's own components.
namespace engine {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
