#pragma once
// ParticleSystem: an emitter of small sprites (leaves, sparks, rockets) that fly, fall, shrink and fade,
// drawn with the rest of the frame's sprites by sorting layer and order.
//
// Emission runs in cycles of `duration` seconds: `rateOverTime` particles a second spread evenly over the
// cycle, plus bursts of `count` particles at their time in the cycle (a burst at or past the duration fires
// at the cycle's end). A looping system starts a new cycle at once, bursts and all; a non-looping one stops
// emitting after one cycle. Each particle gets, from the engine's one seeded random generator and always in
// the same order, a start point in the emitter's box, a direction in the cone `direction` +- `spread` / 2
// (degrees, 0 is the emitter's +x, 90 its +y), a speed, a lifetime, a size, a rotation and a spin, each drawn
// from its [min, max] range. It then moves under the world's gravity times `gravityModifier` and dies when
// its lifetime runs out; its size and colour follow its age through the curves below. A particle emitted
// part-way through a frame is already that much older when the frame ends, so a stream is evenly spaced
// whatever the frame rate.
//
// Time is the game's (scaled: everything holds at time scale 0) unless `useUnscaledTime` is set. A system
// that is disabled or whose object is inactive neither moves nor draws. In World space a particle, once
// emitted, no longer follows the emitter; in Local space it lives in the emitter's coordinates and moves,
// turns and scales with it (gravity still pulls towards the world's down).
//
// The particles live in one pool of `maxParticles`, made when the system wakes (or when SetMaxParticles
// changes it): emitting, moving, killing and drawing never allocate. Emission beyond the pool is dropped, not
// queued. Live particles are kept in the order they were emitted (within a frame, bursts before the rate's),
// which is also the order they are drawn in, the newest on top. Drawing goes through the renderer's draw
// list, each particle a quad of the system's sprite (or a flat square of its colour when it has none) under
// the same key as a sprite renderer on the same object would have, so particles sort among sprites by layer,
// order and creation like any sprite; no second drawing path exists.
//
// Never hold a Particle pointer or the span from particles() across frames: the pool compacts as particles
// die.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/field_types.h"

namespace engine {

class ComponentRegistry;
class Random;

// A value drawn at random for each particle, both ends included. Files write a number, or [min, max].
struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT: a single value converts, as files write it
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  bool operator==(const FloatRange&) const = default;
};

template <>
struct FieldCodec<FloatRange> {
  static void Read(const Json& j, FloatRange& v, ReadContext& ctx);
};

// Particles emitted at once at a time in the cycle: {"time": 0.5, "count": 30}.
struct ParticleBurst {
  float time = 0;
  int count = 0;
  bool operator==(const ParticleBurst&) const = default;
};

template <>
struct FieldCodec<ParticleBurst> {
  static void Read(const Json& j, ParticleBurst& v, ReadContext& ctx);
};

// A multiplier over a particle's life, 0 at birth and 1 at death: keys [[life, value], ...] in life order,
// interpolated linearly, holding the first and last values beyond them. No keys: 1 throughout.
struct LifeCurve {
  std::vector<Vec2> keys;
  float Evaluate(float life) const;
};

template <>
struct FieldCodec<LifeCurve> {
  static void Read(const Json& j, LifeCurve& v, ReadContext& ctx);
};

// The colour a particle is multiplied by over its life, from `start` at birth to `end` at death, alpha
// included.
struct ColorOverLifetime {
  Color start;
  Color end;
  static void Describe(RecordTable<ColorOverLifetime>& t);
};

enum class ParticleSpace { Local, World };

template <>
struct EnumNames<ParticleSpace> {
  static constexpr std::array<std::pair<std::string_view, ParticleSpace>, 2> values{
      {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}}};
};

// One live particle. Position and velocity are in the simulation space (world units, or the emitter's local
// units in Local space); angles in degrees.
struct Particle {
  Vec2 position;
  Vec2 velocity;
  float rotation = 0;
  float angularVelocity = 0;  // degrees a second
  float startSize = 1;        // width in world units at a size multiplier of 1; the height follows the sprite
  Color startColor;
  float startLifetime = 1;      // seconds it was born to live
  float remainingLifetime = 1;  // seconds left; it dies at 0. Code may set it (to thin particles out).
  // 0 at birth, 1 at death; what the curves are read at.
  float life() const;
};

class ParticleSystem : public Component, public DrawSource {
 public:
  ParticleSystem() = default;
  ~ParticleSystem() override;

  // Settings, read every frame: plain stores, so code may change them at any time (a leaf system that stops
  // looping and drops its gravity at the sunrise). The defaults are a file's defaults.
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;       // seconds of one emission cycle
  float rateOverTime = 10;  // particles a second
  std::vector<ParticleBurst> bursts;
  FloatRange startLifetime = 5;
  FloatRange startSpeed = 5;
  FloatRange startSize = 1;
  FloatRange startRotation = 0;
  FloatRange angularVelocity = 0;
  Color startColor;
  float direction = 90;  // degrees in the emitter's frame: 90 is its +y
  float spread = 0;      // degrees: the whole width of the cone around `direction` (360: every way)
  Vec2 boxSize;          // particles start at a random point of this box centred on the emitter; 0: its origin
  float gravityModifier = 0;
  LifeCurve sizeOverLifetime;
  ColorOverLifetime colorOverLifetime;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  bool useUnscaledTime = false;
  SpriteRef sprite;  // null: flat squares of the particle's colour
  int sortingOrder = 0;

  // Starts emitting from the start of a cycle (bursts at time 0 fire in the next step); a system already
  // emitting goes on undisturbed. Live particles are kept.
  void Play();
  // Stops emitting; the live particles fly on until their lifetimes run out.
  void Stop();
  // Removes every live particle at once; emission goes on as it was.
  void Clear();
  // Emits count particles now, at the emitter, whether it is playing or not (the pool permitting).
  void Emit(int count);

  // From Play until Stop, or, without looping, until the cycle has ended and its last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return count_; }
  // Seconds into the current emission cycle.
  float time() const { return static_cast<float>(cycleTime_); }
  // The live particles, oldest first, for code that adjusts them in place (see the trap above).
  std::span<Particle> particles() { return {pool_.data(), static_cast<size_t>(count_)}; }
  std::span<const Particle> particles() const { return {pool_.data(), static_cast<size_t>(count_)}; }

  int maxParticles() const { return maxParticles_; }
  // Resizes the pool (the only allocation a system makes after it wakes); particles beyond it are dropped.
  void SetMaxParticles(int count);
  const std::string& sortingLayerName() const { return layer_.name; }
  // Returns false (logging the name) when project.json has no such layer; the layer is then left as it was.
  bool SetSortingLayerName(std::string_view name);
  int sortingLayerIndex() const { return layer_.drawIndex(); }

  // Advances the system by seconds of its own clock, as a frame does (for tests and tools; Update calls it).
  void Simulate(float seconds);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void SubmitDraws(DrawList& list) override;

 private:
  friend void RegisterAnimComponents(ComponentRegistry& registry);

  void EnsurePool();
  void EnsureDrawSource();
  // Emits count particles born `age` seconds before the end of the step under way.
  void Spawn(int count, float age, Random& random, Vec2 gravity);
  // Emission over one stretch of a cycle, from cycleTime_ on for `seconds`; `stepLeft` is what remains of the
  // step after the stretch (the newborns age by it too).
  void EmitOver(double seconds, double stepLeft, Random& random, Vec2 gravity);
  // Gravity in the simulation space, world units a second squared, times the modifier.
  Vec2 SpaceGravity() const;

  int maxParticles_ = 1000;
  SortingLayerName layer_;

  std::vector<Particle> pool_;  // maxParticles_ long; the first count_ are alive
  int count_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  double cycleTime_ = 0;
  double emitCredit_ = 0;    // fractional particles owed by the rate
  bool cycleFresh_ = false;  // no stretch of this cycle has run yet: bursts at its time 0 are still due
  bool drawSource_ = false;
};

}  // namespace engine
