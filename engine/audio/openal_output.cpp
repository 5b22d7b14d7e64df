#include "engine/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/core/log.h"

namespace engine {

namespace {

ALCdevice* Device(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
  return static_cast<ALCcontext*>(p);
}

ALint SourceState(ALuint source) {
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

OpenALOutput::OpenALOutput(const std::string& deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    error_ = deviceName.empty() ? "no default sound device" : "no sound device named \"" + deviceName + "\"";
    return;
  }
  // Each sound peaks under -1 dB, but a chain of blasts with glass and crates breaking in the same instant sums
  // over full scale: the device's limiter turns such a moment down smoothly instead of clipping it.
  const ALCint limiter[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  const bool canLimit = alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE;
  ALCcontext* context = alcCreateContext(device, canLimit ? limiter : nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    error_ = "the sound device cannot make a context (ALC error " + std::to_string(alcGetError(device)) + ")";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return;
  }
  if (!canLimit) log::Warn("The sound device has no output limiter: a moment of many loud sounds may clip");
  device_ = device;
  context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  name_ = name ? name : "";
  alGetError();  // start with a clean error state
}

OpenALOutput::~OpenALOutput() {
  if (!context_) return;
  // Sources before buffers: OpenAL refuses to delete a buffer that a source still holds.
  for (auto& [key, v] : voices_) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
  }
  for (auto& [clip, b] : buffers_)
    alDeleteBuffers(1, &b.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(context_));
  alcCloseDevice(Device(device_));
}

unsigned OpenALOutput::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.buffer;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const auto bytes = static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t));
  alBufferData(buffer, format, clip->samples().data(), bytes, clip->sampleRate());
  if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
    log::Error("The sound device refused the sound \"{}\" (OpenAL error {:#x}); it stays silent", clip->name(), err);
    alDeleteBuffers(1, &buffer);
    buffer = 0;
  }
  buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

OpenALOutput::Voice* OpenALOutput::VoiceFor(SlotId key) {
  auto it = voices_.find(Key(key));
  if (it != voices_.end()) return &it->second;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    // Devices have a fixed number of voices; past it a sound is dropped rather than stealing another's.
    if (!warnedNoSource_) log::Warn("The sound device has no free voice; some sounds are not heard");
    warnedNoSource_ = true;
    return nullptr;
  }
  // Flat 2D sound: every voice sits on the listener, so mono and stereo clips sound the same everywhere.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  return &voices_.emplace(Key(key), Voice{source, 0, nullptr, {}}).first->second;
}

void OpenALOutput::Start(Voice& v, const VoiceState& state) {
  alSourceStop(v.source);
  v.serial = state.playSerial;
  v.clip = state.clip.get();
  const ALuint buffer = state.clip && !state.clip->empty() ? BufferFor(state.clip) : 0;
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  if (buffer == 0) return;
  alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(state.startPosition));
  v.told.startedAt = state.startPosition;
  alSourcePlay(v.source);
  if (state.paused) alSourcePause(v.source);
}

void OpenALOutput::Sync(SlotId key, const VoiceState& state) {
  if (!context_) return;
  auto existing = voices_.find(Key(key));
  // A source that never played needs no voice; most decor sources sit silent for a whole level.
  if (existing == voices_.end() && !state.playing && !state.paused) return;
  Voice* v = existing != voices_.end() ? &existing->second : VoiceFor(key);
  if (!v) return;

  const bool sounding = state.playing || state.paused;
  alSourcef(v->source, AL_GAIN, state.gain);
  alSourcef(v->source, AL_PITCH, state.pitch);
  // A sound finishing on the device after our clock ran out must not be told to loop on.
  alSourcei(v->source, AL_LOOPING, sounding && state.loop ? AL_TRUE : AL_FALSE);

  if (!sounding) {
    const ALint al = SourceState(v->source);
    if (!state.ranOut && al != AL_STOPPED && al != AL_INITIAL) alSourceStop(v->source);
  } else if (v->serial != state.playSerial || v->clip != state.clip.get()) {
    Start(*v, state);
  } else {
    const ALint al = SourceState(v->source);
    if (state.paused && al == AL_PLAYING) alSourcePause(v->source);
    if (state.playing && al == AL_PAUSED) alSourcePlay(v->source);
  }
  v->told = {state.playing, state.paused, state.gain, state.pitch, state.loop, v->told.startedAt};
}

void OpenALOutput::Release(SlotId key) {
  auto it = voices_.find(Key(key));
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

std::optional<RenderedVoice> OpenALOutput::Rendered(SlotId key) const {
  auto it = voices_.find(Key(key));
  if (it == voices_.end()) return std::nullopt;
  // Read back from OpenAL itself, so a check sees what the device holds, not what we meant to send.
  RenderedVoice r = it->second.told;
  const ALuint source = it->second.source;
  alGetSourcef(source, AL_GAIN, &r.gain);
  alGetSourcef(source, AL_PITCH, &r.pitch);
  ALint looping = AL_FALSE;
  alGetSourcei(source, AL_LOOPING, &looping);
  r.loop = looping == AL_TRUE;
  const ALint state = SourceState(source);
  r.paused = state == AL_PAUSED;
  r.playing = state == AL_PLAYING;
  return r;
}

}  // namespace engine
