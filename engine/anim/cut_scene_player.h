#pragma once
// CutScenePlayer: plays a cut-scene (cut_scene.h) on its object, the engine's stand-in for a video player.
//
// While it plays, every sprite track of the clip is a child object of the player's object carrying a
// SpriteRenderer (named after its track, posed in the player's local frame, so the whole cut-scene moves with
// the player), and every sound track a child carrying an AudioSource. Play makes them and poses them at time
// 0 at once, so the frame it starts in already shows the first picture; a cut-scene started during frame N
// makes its first step in frame N+1, whichever code started it. Stop, and the end of the clip, remove them: a
// finished cut-scene leaves nothing behind.
//
// The clock is real time by default: the game pauses (time scale 0) under a cut-scene without freezing it, as
// a video would go on. With `clock` GameTime it is scaled like the rest of the game and its sounds pause
// while the time scale is 0; sounds run on the audio clock, which is real time and unpitched, so at a
// slow-motion time scale a game-time cut-scene's pictures fall behind its sounds.
//
// The end: when the time reaches the clip's length, a non-looping player finishes (its objects are removed
// and isPlaying reads false) and then fires its end event: the `endReached` callback, then the authored
// `onEnd` calls, once. A looping player fires the same event at each pass and starts over, sounds and all.
// Stop never fires it. The event may Play again, Stop, or destroy the player: nothing of the player is
// touched after it.
//
// Deactivating the player's object holds the pictures where they are and stops the sounds (their sources stop
// when disabled). Never keep pointers to the children: they are made and destroyed by the player.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/cut_scene.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"

namespace engine {

class AudioSource;
class SpriteRenderer;

// The "clip" field of a CutScenePlayer: a resource path, read and checked when the scene or template is read.
struct CutSceneAsset {
  std::string path;
  std::shared_ptr<const CutScene> scene;
};

template <>
struct FieldCodec<CutSceneAsset> {
  static void Read(const Json& j, CutSceneAsset& v, ReadContext& ctx);
};

enum class CutSceneClock { RealTime, GameTime };

template <>
struct EnumNames<CutSceneClock> {
  static constexpr std::array<std::pair<std::string_view, CutSceneClock>, 2> values{
      {{"RealTime", CutSceneClock::RealTime}, {"GameTime", CutSceneClock::GameTime}}};
};

class CutScenePlayer : public Component {
 public:
  CutSceneAsset clip;
  bool playOnAwake = true;
  bool loop = false;
  CutSceneClock clock = CutSceneClock::RealTime;
  std::vector<MethodCall> onEnd;     // authored calls at the end
  std::function<void()> endReached;  // code's call at the end, before onEnd

  // Switches to the cut-scene behind a resource path ("cutscenes/boss1"), stopping what played. Throws
  // ContentError when the file is missing or broken (the player then has no clip).
  void SetClip(const std::string& resourcePath);
  // From the start; a paused player resumes instead, and a playing one goes on. Without a clip it logs an
  // error and does nothing.
  void Play();
  void Stop();    // removes the children, back to time 0; no end event
  void Pause();   // holds the picture and pauses the sounds
  void Resume();  // goes on from where Pause left it
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // Seconds into the clip (its length once it has finished, until the next Play).
  double time() const { return time_; }
  double length() const { return clip.scene ? clip.scene->length() : 0.0; }

  // Mutes a sound track (numbered in file order from 0), now and for later plays; false for no such track.
  bool SetAudioMute(int track, bool mute);
  bool audioMute(int track) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Spawn();
  void Despawn();
  void WritePose();
  // Starts the sounds whose time lies in (from, to], caught up to `to`.
  void StartDueSounds(double from, double to);
  void HoldSounds(bool hold);
  void FireEnd();

  double time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool soundsHeld_ = false;
  uint64_t startFrame_ = 0;
  std::vector<Ref<SpriteRenderer>> sprites_;  // by sprite track
  std::vector<Ref<AudioSource>> sounds_;      // by sound track
  std::vector<bool> muted_;                   // by sound track
};

}  // namespace engine
