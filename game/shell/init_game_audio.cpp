// The root object's sound: music, interface sounds and the mixer snapshot of the two settings.
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "game/shell/constants.h"
#include "game/shell/init_game.h"
#include "game/shell/services.h"

namespace game {

void InitGame::Start() {
  if (Instance.get() != this) return;
  auto& store = Store();
  engine::log::Info("music {}", store.GetInt(Constants::MUSIC_SETTING_KEY));
  engine::log::Info("sound {}", store.GetInt(Constants::SOUND_SETTING_KEY));
  if (engine::AudioSource* music = musicAS.get()) maxMusicVolume = music->volume();
  musicOn = store.GetInt(Constants::MUSIC_SETTING_KEY) == 1;
  gameSoundsOn = uiSoundsOn = store.GetInt(Constants::SOUND_SETTING_KEY) == 1;
  if (gameSoundsOn) engine::log::Info("sound on");
  SetAudioState(true);
}

std::string InitGame::SnapshotFor() const {
  if (uiSoundsOn != gameSoundsOn) return {};
  const bool sounds = uiSoundsOn;
  if (!sounds && !musicOn) return AllOffSnapshot;
  if (sounds && musicOn) return levelPaused ? allEnablePausedSnapshot : allEnableSnapshot;
  if (sounds) return levelPaused ? UIOnGameOnMusicOffPausedSnapshot : UIOnGameOnMusicOffSnapshot;
  return levelPaused ? UIOnGameOffMusicOnPausedSnapshot : UIOnGameOffMusicOnSnapshot;
}

void InitGame::SetAudioState(bool pInstant) {
  const std::string snapshot = SnapshotFor();
  if (snapshot.empty()) return;
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
    audio->TransitionTo(snapshot, pInstant ? 0.0f : Constants::AUDIO_TRANSITION_TIME);
  }
}

const MusicAudioClip* InitGame::FindMusic(MusicType type) const {
  for (const auto& entry : musicAudioClips) {
    if (entry.name == type) return &entry;
  }
  return nullptr;
}

void InitGame::PlayMusic(MusicType pMusicType, bool pInstant) {
  CancelCalls("PlayMainMenuMusiaAfterPause");
  // An unknown track keeps the one asked for before.
  if (const MusicAudioClip* entry = FindMusic(pMusicType)) tempAudioClip = entry->audioClip.path;
  engine::AudioSource* music = musicAS.get();
  if (!music) return;
  // Returns before the fade is stopped: a fade already under way goes on, and ends on the track now asked for
  // (so asking for the playing track during a fade away from it brings that track back from its start).
  if (music->clip() && music->clip()->name() == tempAudioClip && music->isPlaying()) return;
  StopRoutine("FadeInMusic");
  if (pInstant) {
    ChangeMusic();
  } else {
    StartRoutine(FadeInMusic(), "FadeInMusic");
  }
}

void InitGame::ChangeMusic() {
  // The volume is left alone: a fade cut short by an instant change leaves the new track at the reduced
  // level.
  if (engine::AudioSource* music = musicAS.get()) {
    // No track was ever found: the source is left without a clip (silent) rather than asked to load a path
    // of nothing, which would log a missing sound.
    if (tempAudioClip.empty()) {
      music->SetClip(std::shared_ptr<const engine::AudioClip>());
    } else {
      music->SetClip(std::string_view(tempAudioClip));
    }
    music->Play();
  }
}

engine::Routine InitGame::FadeInMusic() {
  while (true) {
    co_await engine::EndOfFrame{};
    engine::AudioSource* music = musicAS.get();
    if (!music) co_return;
    if (music->volume() > 0) {
      // Fifty float steps of 0.02 from 1.0 leave about 1e-7 behind, which would cost a 51st frame at a volume
      // nobody hears: a remainder below a thousandth of a step counts as silence.
      const float lowered = music->volume() - Constants::MUSIC_FADE_SPEED;
      music->SetVolume(lowered > Constants::MUSIC_FADE_SPEED * 1e-3f ? lowered : 0.0f);
      if (music->volume() > 0) continue;
    }
    music->SetVolume(maxMusicVolume);
    ChangeMusic();
    co_return;
  }
}

void InitGame::PreloadMusic(MusicType pMusicType) {
  const MusicAudioClip* entry = FindMusic(pMusicType);
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (entry && audio) audio->Preload(entry->audioClip.path);
}

void InitGame::PlayMenuMusicAfterPause(float pPause) {
  CancelCalls("PlayMainMenuMusiaAfterPause");
  CallLater("PlayMainMenuMusiaAfterPause", pPause, [this] { PlayMainMenuMusiaAfterPause(); });
}

void InitGame::PlayMainMenuMusiaAfterPause() {
  PlayMusic(MusicType::MainMenu, false);
}

void InitGame::StopMusicDelay() {
  CancelCalls("PlayMainMenuMusiaAfterPause");
}

void InitGame::PlayUISound(UISoundType pUISoundName) {
  engine::AudioSource* source = uiSoundsAS.get();
  if (!source) return;
  for (const auto& entry : uiAudioClips) {
    if (entry.name != pUISoundName) continue;
    source->SetClip(std::string_view(entry.audioClip.path));
    source->Play();  // a second click cuts off the first
    return;
  }
}

void InitGame::MusicSwitchHandler() {
  auto& store = Store();
  store.SetInt(Constants::MUSIC_SETTING_KEY, store.GetInt(Constants::MUSIC_SETTING_KEY) == 1 ? 0 : 1);
  SetMusicAndSoundFromSettings();
  store.Save();
}

void InitGame::SoundSwitchHandler() {
  auto& store = Store();
  store.SetInt(Constants::SOUND_SETTING_KEY, store.GetInt(Constants::SOUND_SETTING_KEY) == 1 ? 0 : 1);
  SetMusicAndSoundFromSettings();
  store.Save();
}

void InitGame::SetMusicAndSoundFromSettings() {
  auto& store = Store();
  gameSoundsOn = uiSoundsOn = store.GetInt(Constants::SOUND_SETTING_KEY) == 1;
  engine::AudioSource* music = musicAS.get();
  if (store.GetInt(Constants::MUSIC_SETTING_KEY) == 1) {
    musicOn = true;
    if (music && music->clip() && !music->isPlaying() && !dontStartMusicWhenValidation) music->Play();
  } else {
    musicOn = false;
    if (music) music->Stop();
  }
  SetAudioState(true);
}

}  // namespace game
