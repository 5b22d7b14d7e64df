/*
 * Binds the names that content files use to AudioSource's private fields and its playback methods,
 * which this function may reach because the class declares it a friend.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
  // The clip field receives only a path; AudioSource::Awake turns it into a loaded clip.
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clipPath_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Field("mute", &AudioSource::mute_)
      .Field("outputGroup", &AudioSource::outputGroup_)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
