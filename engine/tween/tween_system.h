#pragma once
// Tweens: a pose or a number of a scene object driven from where it is to where it should be over time, on an
// easing curve, once or in loops. The engine's one TweenSystem owns them all and advances them after the
// delayed calls and routine waits of each frame; game code starts them through engine/tween/tween.h.
//
// Kinds: move to (world or local), move by (relative), scale to (local), rotate to (the z angle in degrees,
// world or local), shakes of position, rotation or scale, and value tweens (a float handed to an update
// callback).
//
// Rules the game relies on:
// - A tween holds its object by Ref. Once the object is destroyed the tween dies quietly: no more writes and
// no
//   callbacks. Tweens keep running while their object is inactive, like delayed calls.
// - A tween started during a frame makes its first step in the next frame's pass, so a one-second tween at 60
//   frames a second lands on its target exactly 60 frames after it was started, whichever code started it.
// - Where it starts from is read when it begins to move, after its delay, not when it is made.
// - A rotation is the angle itself, interpolated as a number: 0 to 2360 turns six and a half times. No
// quaternion
//   ever takes the short way round.
// - A shake writes its rest pose plus a random offset each frame, the offset shrinking to nothing over its
// time,
//   and puts the rest pose back exactly when it ends or is stopped. A second shake of the same kind on an
//   object takes over the first one's rest pose, so overlapping shakes never leave the object displaced. The
//   offsets come from the engine's one random generator, so a seeded run shakes the same way each time.
// - Stopping (by name or all of an object's) leaves the object where it is and runs no callback; only a shake
// goes
//   back to its rest pose.
// - Callbacks may start and stop tweens freely, on any object and on their own: a tween that finished is no
// longer
//   running when its completion callback runs, so that callback can start a new tween under the same name.
// - Each tween runs on game time (stopped at time scale 0) unless told to ignore the time scale.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/tween/ease.h"

namespace engine {

class Engine;
class SceneObject;

enum class TweenKind { Move, Scale, Rotate, ShakePosition, ShakeRotation, ShakeScale, Value };
enum class TweenSpace { World, Local };
enum class TweenLoop { None, Loop, PingPong };

using TweenId = uint64_t;  // 0 is never a tween

// Everything a tween is asked to do; the defaults are those of a plain one-second tween on the default curve.
struct TweenSpec {
  TweenKind kind = TweenKind::Move;
  TweenSpace space = TweenSpace::World;  // move and rotate; scale and shakes always act on the local pose
  bool relative = false;                 // move by: target is an offset from where the move begins
  Vec3 target{};   // move and scale: the end (or the offset); rotate: target.z; shakes: the amount per axis
  float from = 0;  // value tweens
  float to = 0;
  float duration = 1;  // seconds per leg
  float speed = 0;     // > 0: the time of a leg is its distance (units, degrees) divided by this
  float delay = 0;     // seconds before it begins, on the same clock as the tween
  EaseFunction ease = DefaultEase();
  TweenLoop loop = TweenLoop::None;
  int loopCount = 1;  // legs to play: 1 once; for ping-pong 2 is there and back; < 0 forever
  bool ignoreTimeScale = false;
  std::string name;
  std::function<void(float)> onUpdate;  // value tweens: the value; other kinds: the eased fraction of the leg
  std::function<void()> onComplete;     // after the last leg; never for a tween that loops forever
};

class TweenSystem final : public Subsystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The engine's tween system, added to it on first use when the run did not add one.
  static TweenSystem& Of(Engine& engine);

  // Starts a tween on the object; returns 0 (and starts nothing) for a missing object.
  TweenId Start(SceneObject* object, TweenSpec spec);
  // The spec of a tween that is still running, to set its options right after starting it; nullptr once it is
  // gone. Where a tween goes and how long a leg takes are fixed when it begins to move; later edits change
  // only its callbacks, curve, loops and name.
  TweenSpec* Edit(TweenId id);

  void Stop(TweenId id);
  void StopByName(const SceneObject* object, std::string_view name);
  void StopAll(const SceneObject* object);
  // Whether the object has a running (or delayed) tween, of that name when one is given.
  bool IsTweening(const SceneObject* object, std::string_view name = {}) const;
  bool IsRunning(TweenId id) const;
  // Running tweens of every object, for tests and the debug overlay.
  size_t count() const;

  void AfterTimers() override;
  // One pass: scaled and real seconds of this frame, and its number (tweens made in this frame wait for the
  // next).
  void Advance(float gameSeconds, float realSeconds, uint64_t frame);

 private:
  struct Entry;
  Entry* Find(TweenId id) const;
  void Begin(Entry& e);
  void Apply(Entry& e, float t);
  void Kill(Entry& e);  // stops it; a shake goes back to its rest pose
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;  // in start order, so ids ascend
  TweenId nextId_ = 1;
  bool advancing_ = false;
};

}  // namespace engine
