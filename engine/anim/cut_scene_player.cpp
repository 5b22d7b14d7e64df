/*
 * Reads clip fields, then plays the loaded cut-scene by creating one child per track and stepping
 * a clock over them. Play spawns the children, poses them and starts the sounds due at 0; Update
 * then advances time_, starts newly due sounds and writes the pose until the end, where it wraps
 * or despawns and fires the end event. sprites_, sounds_ and muted_ run parallel to the clip's
 * track lists, so children must be gone before the clip is replaced.
 */
#include "engine/anim/cut_scene_player.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"

namespace engine {

void FieldCodec<CutSceneAsset>::Read(const Json& j, CutSceneAsset& v, ReadContext& ctx) {
  // Null and an empty path both mean no clip, which is valid; Awake then starts nothing.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("expected the resource path of a cut-scene file, such as \"cutscenes/boss1\"");
  if (!Engine::exists()) ctx.Fail("cut-scene files are read by a running engine");
  v.path = j.get<std::string>();
  try {
    v.scene = CutSceneLibrary::Of(Engine::Current()).Load(v.path);
  } catch (const ContentError& e) {
    ctx.Fail(e.what());
  }
}

void CutScenePlayer::SetClip(const std::string& resourcePath) {
  Stop();
  // Cleared before the load, so a throw leaves no clip rather than the old one. Mutes aren't
  // reset: they carry over by track number to the new clip.
  clip = {};
  CutSceneAsset asset;
  asset.path = resourcePath;
  asset.scene = CutSceneLibrary::Of(Engine::Current()).Load(resourcePath);
  clip = std::move(asset);
  muted_.resize(clip.scene->sounds().size(), false);
}

void CutScenePlayer::Awake() {
  if (clip.scene) muted_.resize(clip.scene->sounds().size(), false);
  // Another component's Awake may have started it already.
  if (playOnAwake && clip.scene && !playing_) Play();
}

void CutScenePlayer::OnDestroy() {
  Despawn();
}

void CutScenePlayer::Play() {
  if (!clip.scene) {
    log::Error("the cut-scene player on '{}' has no clip to play", object().name());
    return;
  }
  if (playing_) {
    if (paused_) Resume();
    return;
  }
  // clip is a public field and may have been assigned without SetClip; Spawn indexes muted_ by
  // sound track, so its size must match first.
  muted_.resize(clip.scene->sounds().size(), false);
  playing_ = true;
  paused_ = false;
  soundsHeld_ = false;
  time_ = 0;
  startFrame_ = Engine::Current().time().frameCount;
  Spawn();
  WritePose();
  // The lower bound is exclusive, so -1 lets a sound at time 0 start.
  StartDueSounds(-1, 0);
}

void CutScenePlayer::Stop() {
  Despawn();
  playing_ = false;
  paused_ = false;
  soundsHeld_ = false;
  time_ = 0;
}

void CutScenePlayer::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  for (const auto& s : sounds_) {
    if (AudioSource* a = s.get(); a && a->isPlaying()) a->Pause();
  }
}

void CutScenePlayer::Resume() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (soundsHeld_) return;  // game time still stands: the next Update lets them go when it moves
  for (const auto& s : sounds_) {
    if (AudioSource* a = s.get(); a && a->isPaused()) a->UnPause();
  }
}

bool CutScenePlayer::SetAudioMute(int track, bool mute) {
  if (!clip.scene || track < 0 || static_cast<size_t>(track) >= clip.scene->sounds().size()) return false;
  const auto i = static_cast<size_t>(track);
  muted_.resize(clip.scene->sounds().size(), false);
  muted_[i] = mute;
  // With nothing spawned sounds_ is empty: the mute is only remembered, and Spawn applies it.
  if (i < sounds_.size()) sounds_[i].With([mute](AudioSource& a) { a.SetMute(mute); });
  return true;
}

bool CutScenePlayer::audioMute(int track) const {
  return track >= 0 && static_cast<size_t>(track) < muted_.size() && muted_[static_cast<size_t>(track)];
}

void CutScenePlayer::Spawn() {
  Despawn();
  World& world = object().world();
  for (const CutSceneSprite& track : clip.scene->sprites()) {
    SceneObject& o = world.CreateObject(track.name, &object());
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(track.sprite);
    r.SetSortingLayerName(track.sortingLayer);
    r.SetSortingOrder(track.sortingOrder);
    r.SetColor(track.color);
    sprites_.emplace_back(&r);
  }
  const auto& sounds = clip.scene->sounds();
  for (size_t i = 0; i < sounds.size(); ++i) {
    SceneObject& o = world.CreateObject("sound " + std::to_string(i), &object());
    auto& a = o.AddComponent<AudioSource>();
    a.SetPlayOnAwake(false);
    a.SetClip(sounds[i].clip);
    a.SetVolume(sounds[i].volume);
    a.SetOutputGroup(sounds[i].group);
    a.SetMute(muted_[i]);
    sounds_.emplace_back(&a);
  }
}

// Clears both lists, so calling it again is harmless. Children already destroyed elsewhere give a
// null ref and are skipped.
void CutScenePlayer::Despawn() {
  for (const auto& s : sounds_) {
    if (AudioSource* a = s.get()) {
      a->Stop();  // at once: the object itself goes at the end of the frame
      Engine::Current().Destroy(&a->object());
    }
  }
  for (const auto& s : sprites_) {
    if (SpriteRenderer* r = s.get()) Engine::Current().Destroy(&r->object());
  }
  sounds_.clear();
  sprites_.clear();
}

void CutScenePlayer::WritePose() {
  const auto& tracks = clip.scene->sprites();
  for (size_t i = 0; i < tracks.size() && i < sprites_.size(); ++i) {
    SpriteRenderer* r = sprites_[i].get();
    if (!r) continue;
    const CutScenePose pose = tracks[i].Sample(static_cast<float>(time_));
    Transform& t = r->transform();
    t.SetLocalPosition({pose.position.x, pose.position.y, t.localPosition().z});
    t.SetLocalRotation(pose.rotation);
    t.SetLocalScale({pose.scale.x, pose.scale.y, 1});
    Color c = tracks[i].color;
    // Starts from the track's colour, not the renderer's, so alpha doesn't compound: 0.5 on the
    // track and 0.5 from the keys gives 0.25 on every frame.
    c.a *= pose.alpha;
    r->SetColor(c);
  }
}

void CutScenePlayer::StartDueSounds(double from, double to) {
  const auto& sounds = clip.scene->sounds();
  for (size_t i = 0; i < sounds.size() && i < sounds_.size(); ++i) {
    const double at = sounds[i].time;
    if (at <= from || at > to + kTimeEpsilon) continue;
    sounds_[i].With([&](AudioSource& a) {
      // A step from 1.0 to 1.05 with a sound at 1.02 plays it from 0.03 in.
      a.Play();
      // Started late within a frame (or a loop's wrap): catch up, so sound and picture stay together.
      if (to - at > kTimeEpsilon) a.SetTime(to - at);
    });
  }
}

// Acts only when the hold changes. Sources that have finished are neither playing nor paused, so
// letting go doesn't restart them.
void CutScenePlayer::HoldSounds(bool hold) {
  if (hold == soundsHeld_) return;
  soundsHeld_ = hold;
  for (const auto& s : sounds_) {
    AudioSource* a = s.get();
    if (!a) continue;
    if (hold && a->isPlaying())
      a->Pause();
    else if (!hold && a->isPaused())
      a->UnPause();
  }
}

void CutScenePlayer::Update() {
  if (!playing_ || paused_ || !clip.scene) return;
  const Time& t = Engine::Current().time();
  if (t.frameCount == startFrame_) return;
  // Must come before the dt check: at time scale 0 dt is 0 too, and the return below would leave
  // the sounds running.
  if (clock == CutSceneClock::GameTime) HoldSounds(!(t.timeScale > 0));
  const double dt = clock == CutSceneClock::RealTime ? t.unscaledDeltaTime : t.deltaTime;
  if (!(dt > 0)) return;
  const double length = clip.scene->length();
  const double from = time_;
  time_ += dt;
  if (time_ + kTimeEpsilon < length) {
    StartDueSounds(from, time_);
    WritePose();
    return;
  }
  if (loop) {
    // With length 6.5, a time of 6.7 wraps to 0.2. A step spanning several passes still fires the
    // end once.
    time_ = std::fmod(time_, length);
    // A time just short of length passes the tolerance above but fmod leaves it unwrapped; without
    // this the next step would end the pass again.
    if (time_ + kTimeEpsilon >= length) time_ = 0;
    // A new pass: every sound from its start, those already due caught up to where the pass now is.
    for (const auto& s : sounds_)
      s.With([](AudioSource& a) { a.Stop(); });
    StartDueSounds(-1, time_);
    WritePose();
  } else {
    // State is settled before FireEnd, so a callback that calls Play starts afresh and isn't
    // undone here.
    Despawn();
    playing_ = false;
    paused_ = false;
    time_ = length;
  }
  FireEnd();
}

void CutScenePlayer::FireEnd() {
  // The callbacks may play again, stop, load a scene or destroy this player: take what is needed first and
  // touch nothing of the player once it may be gone.
  Ref<CutScenePlayer> self(this);
  const std::vector<MethodCall> calls = onEnd;
  if (endReached) {
    // Runs a copy, since the callback may replace endReached or destroy the player that holds it.
    const std::function<void()> call = endReached;
    call();
  }
  // If the callback destroyed the player, the authored calls are dropped.
  if (!self) return;
  for (const MethodCall& c : calls)
    c.Invoke();
}

}  // namespace engine
