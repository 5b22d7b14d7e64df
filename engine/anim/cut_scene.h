#pragma once
// A cut-scene: a short timeline of sprites and sounds, the game's own format for what other games ship as
// video (the boss videos). It is read from a content file ("cutscenes/<name>", JSON) and played by a
// CutScenePlayer (cut_scene_player.h); this unit is the data, its reader and the run's cache of read files.
//
//   {
//     "length": 6.5,                                    seconds; the end event fires when it is reached
//     "sprites": [
//       {"name": "Boss", "sprite": "art/bosses/boss1.png",  a sprite as scene files write one
//        "sortingLayer": "Front", "sortingOrder": 2, "color": "#ffffffff",
//        "keys": [
//          {"time": 0, "position": [0, -4], "scale": 0.5, "alpha": 0, "ease": "easeOutBack"},
//          {"time": 1.2, "position": [0, 0], "scale": [1, 1], "rotation": 0, "alpha": 1},
//          {"time": 6, "rotation": 720}
//        ]}
//     ],
//     "sounds": [{"clip": "sounds/music/boss1", "time": 0, "volume": 1, "group": "Music"}]
//   }
//
// Each sprite track becomes a child of the player, posed in the player's local frame and made in file order
// (the tie-break between equal sorting keys). A key sets any of position, scale (a number for both axes),
// rotation (degrees, as a number: 720 is two turns) and alpha (times the alpha of the track's colour); each
// of the four interpolates only between the keys that set it, holding the first value before its first key
// and the last after its last. A key's "ease" shapes every stretch that starts at it (linear unless named;
// the names are the tweens'). A value no key sets rests at position (0, 0), scale 1, rotation 0, alpha 1.
// Sounds are the cut-scene's sound tracks, numbered in file order from 0; each starts at its time and stops
// with the cut-scene.
//
// Files are checked whole when read: every mistake is a ContentError naming the file, the sprite or sound and
// the key or field, and what is wrong. Sprite textures are read through the renderer's cache, as scene files
// read them; sound files are checked to exist when the run has an audio system.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/math.h"
#include "engine/io/content_library.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"

namespace engine {

class Engine;
class Resources;

// One animated value of a sprite track: keys in time order, each easing the stretch to the next.
template <class T>
struct CutSceneChannel {
  struct Key {
    float time = 0;
    T value{};
    EaseFunction ease = LinearEase();
  };
  std::vector<Key> keys;

  T Sample(float t, T fallback) const;
};

struct CutScenePose {
  Vec2 position;
  Vec2 scale{1, 1};
  float rotation = 0;
  float alpha = 1;
  bool operator==(const CutScenePose&) const = default;
};

struct CutSceneSprite {
  std::string name;
  SpriteRef sprite;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  Color color;
  CutSceneChannel<Vec2> position, scale;
  CutSceneChannel<float> rotation, alpha;

  CutScenePose Sample(float t) const;
};

struct CutSceneSound {
  std::string clip;  // resource path of the sound
  float time = 0;    // seconds into the cut-scene at which it starts
  float volume = 1;
  AudioGroup group = AudioGroup::Music;
};

class CutScene {
 public:
  // Reads a cut-scene file's text; file names it in errors. Needs a running engine (sprites, sorting layers).
  // Throws ContentError.
  static constexpr const char* kFileKind = "cut-scene file";
  static CutScene Parse(std::string_view text, std::string file);

  const std::string& file() const { return file_; }
  float length() const { return length_; }
  const std::vector<CutSceneSprite>& sprites() const { return sprites_; }
  const std::vector<CutSceneSound>& sounds() const { return sounds_; }

 private:
  std::string file_;
  float length_ = 0;
  std::vector<CutSceneSprite> sprites_;
  std::vector<CutSceneSound> sounds_;
};

// The cut-scenes of a run, each file read once and shared by every player that plays it.
using CutSceneLibrary = ContentLibrary<CutScene>;

}  // namespace engine
