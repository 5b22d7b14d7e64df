#pragma once
// Registers the audio layer's components, so scene and template files can make them by name:
//   "AudioSource": clip (resource path or null), volume, pitch, loop, playOnAwake, mute,
//                  outputGroup ("Music", "GameSounds" or "UISounds"; GameSounds by default).
namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
