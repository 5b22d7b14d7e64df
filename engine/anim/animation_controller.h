#pragma once
// An animation controller: the named states an Animator plays, read from a content file ("animations/<name>",
// JSON).
//
//   {
//     "defaultState": "In",                       the state an animator starts in (else the first one)
//     "states": [
//       {
//         "name": "In",
//         "length": 0.5,                          seconds; else the time of the last key or event
//         "loop": false,  "speed": 1,             a state's own playback multiplier
//         "tracks": [
//           {"path": "Panel/Button", "property": "localPosition.y", "ease": "easeOutCubic",
//            "keys": [[0, -3.0], [0.5, 0.0]]},
//           {"path": "Panel/Button", "property": "enabled", "component": "Button", "keys": [[0, false], [0.4,
//           true]]}
//         ],
//         "events": [{"time": 0.5, "method": "GoToMainMenu"}],
//         "transitions": [{"to": "Idle", "atEnd": true}, {"to": "Out", "trigger": "hide"}]
//       }
//     ]
//   }
//
// A track drives one property of the object at "path" below the animator's object ("" is that object itself):
// localPosition.x/.y, localScale.x/.y, localRotation.z (degrees, as a number: several turns are several
// turns), alpha (the first Tintable component, or the one of the type named by "component"), active (the
// object's own flag), enabled (the component of the registered type named by "component"). Number tracks
// interpolate between keys on the track's curve (linear unless "ease" names one); the two flags step: a key
// holds until the next one.
//
// Files are checked whole when read: every mistake is a ContentError naming the file, the state and the track
// (or event, or transition) and what is wrong. Whether a path finds an object is known only when it plays.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/content_library.h"
#include "engine/tween/ease.h"

namespace engine {

class Engine;
class Resources;

enum class AnimProperty {
  LocalPositionX,
  LocalPositionY,
  LocalScaleX,
  LocalScaleY,
  LocalRotationZ,
  Alpha,
  Active,
  Enabled
};

struct AnimKey {
  float time = 0;
  float value = 0;  // flags: 0 or 1
};

struct AnimTrack {
  std::string path;
  AnimProperty property = AnimProperty::LocalPositionX;
  std::string component;  // enabled: required; alpha: optional
  EaseFunction ease = LinearEase();
  std::vector<AnimKey> keys;  // at least one, in time order

  bool IsFlag() const { return property == AnimProperty::Active || property == AnimProperty::Enabled; }
  // The value at time t: the first key's before it, the last key's after it.
  float Sample(float t) const;
  std::string Describe() const;  // "path 'A/B', property 'alpha'" for messages
};

struct AnimEvent {
  float time = 0;
  std::string method;
};

struct AnimTransition {
  int to = -1;          // index of the target state
  std::string trigger;  // empty for a transition at the end of the state
};

struct AnimState {
  std::string name;
  float length = 0;
  bool loop = false;
  float speed = 1;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // in time order
  std::vector<AnimTransition> transitions;
  const AnimTransition* atEnd() const;
};

class AnimationController {
 public:
  // Reads a controller file's text; file names it in errors. Throws ContentError.
  static constexpr const char* kFileKind = "animation file";
  static AnimationController Parse(std::string_view text, std::string file);

  const std::string& file() const { return file_; }
  const std::vector<AnimState>& states() const { return states_; }
  int defaultState() const { return default_; }
  int FindState(std::string_view name) const;  // -1 when there is none

 private:
  std::string file_;
  std::vector<AnimState> states_;
  int default_ = 0;
};

// The controllers of a run, each file read once and shared by every animator that plays it.
using AnimationLibrary = ContentLibrary<AnimationController>;

}  // namespace engine
