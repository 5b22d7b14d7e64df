#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/project.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/fields.h"

namespace engine {

namespace {

// Within this a lifetime counts as spent.
constexpr float kLifeEpsilon = 1e-5f;
// A cycle shorter than this would make a looping system run its bursts thousands of times a frame.
constexpr double kMinDuration = 1e-3;
constexpr int kMaxCyclesPerStep = 64;
constexpr int kMaxPool = 100000;

float Finite(const Json& j, const char* what, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail(std::string(what) + " must be a number");
  const float v = j.get<float>();
  if (!std::isfinite(v)) ctx.Fail(std::string(what) + " must be a finite number");
  return v;
}

float Draw(const FloatRange& r, Random& random) {
  return random.Range(r.min, r.max);
}

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Semi-implicit Euler: the velocity first, so a particle thrown up comes down on the same arc at any frame
// rate closely enough for sparks and leaves.
void Advance(Particle& p, float seconds, Vec2 gravity) {
  p.velocity = p.velocity + gravity * seconds;
  p.position = p.position + p.velocity * seconds;
  p.rotation += p.angularVelocity * seconds;
}

}  // namespace

void ColorOverLifetime::Describe(RecordTable<ColorOverLifetime>& t) {
  t.Field("start", &ColorOverLifetime::start).Field("end", &ColorOverLifetime::end);
}

void FieldCodec<FloatRange>::Read(const Json& j, FloatRange& v, ReadContext& ctx) {
  if (j.is_number()) {
    v = FloatRange(Finite(j, "the value", ctx));
    return;
  }
  if (!j.is_array() || j.size() != 2) ctx.Fail("expected a number or [min, max]");
  const float lo = Finite(j[0], "min", ctx), hi = Finite(j[1], "max", ctx);
  if (lo > hi) ctx.Fail("[min, max] has min above max");
  v = {lo, hi};
}

void FieldCodec<ParticleBurst>::Read(const Json& j, ParticleBurst& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("time") || !j.contains("count") || j.size() != 2)
    ctx.Fail(R"(expected {"time": seconds into the cycle, "count": particles})");
  v.time = Finite(j["time"], "\"time\"", ctx);
  if (v.time < 0) ctx.Fail("\"time\" must not be negative");
  if (!j["count"].is_number_integer() || j["count"].get<int>() < 0)
    ctx.Fail("\"count\" must be a whole number, 0 or more");
  v.count = j["count"].get<int>();
}

void FieldCodec<LifeCurve>::Read(const Json& j, LifeCurve& v, ReadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of [life, value] with life from 0 (birth) to 1 (death)");
  v.keys.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    const std::string key = "key " + std::to_string(i);
    if (!k.is_array() || k.size() != 2) ctx.Fail(key + " must be [life, value]");
    const float life = Finite(k[0], (key + " life").c_str(), ctx);
    const float value = Finite(k[1], (key + " value").c_str(), ctx);
    if (life < 0 || life > 1) ctx.Fail(key + " has a life outside 0..1");
    if (!v.keys.empty() && life < v.keys.back().x) ctx.Fail(key + " is earlier in life than the key before it");
    v.keys.push_back({life, value});
  }
}

float LifeCurve::Evaluate(float life) const {
  if (keys.empty()) return 1;
  if (life <= keys.front().x) return keys.front().y;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Vec2 a = keys[i - 1], b = keys[i];
    if (life <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (life - a.x) / (b.x - a.x) : b.y;
  }
  return keys.back().y;
}

float Particle::life() const {
  if (!(startLifetime > 0)) return 1;
  return std::clamp(1.0f - remainingLifetime / startLifetime, 0.0f, 1.0f);
}

ParticleSystem::~ParticleSystem() {
  // At engine shutdown the renderer is gone before the world and no engine is current: nothing to leave.
  if (drawSource_ && Engine::exists()) RemoveDrawSource(Engine::Current(), *this);
}

void ParticleSystem::Awake() {
  if (layer_.index < 0) {
    layer_.index = SortingLayerIndex(Engine::Current().project(), layer_.name);
    if (layer_.index < 0) log::Error("{}: unknown sorting layer \"{}\"", object().name(), layer_.name);
  }
  EnsurePool();
  EnsureDrawSource();
  if (playOnAwake) Play();
}

void ParticleSystem::OnDestroy() {
  if (drawSource_) RemoveDrawSource(Engine::Current(), *this);
  drawSource_ = false;
}

void ParticleSystem::EnsureDrawSource() {
  // A run may add its renderer after the scene woke (tests do); join it then.
  if (!drawSource_) drawSource_ = AddDrawSource(Engine::Current(), *this);
}

void ParticleSystem::EnsurePool() {
  const int wanted = std::clamp(maxParticles_, 0, kMaxPool);
  if (wanted != maxParticles_) {
    log::Error("{}: maxParticles {} is outside 0..{}; using {}", object().name(), maxParticles_, kMaxPool, wanted);
    maxParticles_ = wanted;
  }
  if (pool_.size() != static_cast<size_t>(maxParticles_)) {
    pool_.resize(static_cast<size_t>(maxParticles_));
    pool_.shrink_to_fit();
    count_ = std::min(count_, maxParticles_);
  }
}

void ParticleSystem::SetMaxParticles(int count) {
  maxParticles_ = count;
  EnsurePool();
}

bool ParticleSystem::SetSortingLayerName(std::string_view name) {
  return layer_.Set(name, object().name());
}

void ParticleSystem::Play() {
  if (emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitCredit_ = 0;
  cycleFresh_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() {
  count_ = 0;
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  EnsurePool();
  Spawn(count, 0, Engine::Current().random(), SpaceGravity());
}

Vec2 ParticleSystem::SpaceGravity() const {
  const PhysicsWorld* physics = PhysicsWorld::Find();
  const Vec2 g = (physics ? physics->gravity() : PhysicsWorld::kDefaultGravity) * gravityModifier;
  if (simulationSpace == ParticleSpace::World) return g;
  // The world's down seen from the emitter's frame: the inverse of its linear part, without the translation.
  const Affine2 inv = transform().localToWorld().Inverse();
  return {inv.a * g.x + inv.c * g.y, inv.b * g.x + inv.d * g.y};
}

void ParticleSystem::Update() {
  EnsureDrawSource();
  const Time& t = Engine::Current().time();
  Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0))  // also NaN: time scale 0 holds everything where it is
    return;
  EnsurePool();
  Random& random = Engine::Current().random();
  const Vec2 gravity = SpaceGravity();

  // The living first, so that this step's newborns are not moved twice. Compaction keeps the order of
  // emission.
  int alive = 0;
  for (int i = 0; i < count_; ++i) {
    Particle p = pool_[static_cast<size_t>(i)];
    p.remainingLifetime -= seconds;
    if (p.remainingLifetime <= kLifeEpsilon) continue;
    Advance(p, seconds, gravity);
    pool_[static_cast<size_t>(alive++)] = p;
  }
  count_ = alive;

  double left = seconds;
  const double cycle = std::max(static_cast<double>(duration), kMinDuration);
  // A leftover below the tolerance is rounding, not the start of a new cycle: counting it would fire the next
  // cycle's bursts a frame early or late depending on how the frame times happened to round.
  for (int guard = 0; emitting_ && left > kTimeEpsilon && guard < kMaxCyclesPerStep; ++guard) {
    const double stretch = std::clamp(cycle - cycleTime_, 0.0, left);
    left -= stretch;
    EmitOver(stretch, left, random, gravity);
    if (cycleTime_ >= cycle - kTimeEpsilon) {
      if (loop) {
        cycleTime_ = 0;
        cycleFresh_ = true;
      } else {
        cycleTime_ = cycle;
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::EmitOver(double seconds, double stepLeft, Random& random, Vec2 gravity) {
  const double from = cycleTime_, to = cycleTime_ + seconds;
  const double cycle = std::max(static_cast<double>(duration), kMinDuration);
  for (const ParticleBurst& burst : bursts) {
    const double at = std::min(static_cast<double>(burst.time), cycle);
    const bool reachedBefore = !cycleFresh_ && from >= at - kTimeEpsilon;
    if (to >= at - kTimeEpsilon && !reachedBefore)
      Spawn(burst.count, static_cast<float>(std::max(0.0, to - at) + stepLeft), random, gravity);
  }
  if (rateOverTime > 0 && seconds > 0) {
    const double rate = rateOverTime;
    const double before = emitCredit_;
    emitCredit_ += rate * seconds;
    const double due = std::floor(emitCredit_ + kTimeEpsilon);
    emitCredit_ -= due;
    // Emission beyond the pool is dropped; counting on would only spin through particles never made.
    const int room = maxParticles_ - count_;
    const int n = static_cast<int>(std::min(due, static_cast<double>(std::max(room, 0))));
    for (int k = 1; k <= n; ++k) {
      const double bornAt = from + (k - before) / rate;
      Spawn(1, static_cast<float>(std::max(0.0, to - bornAt) + stepLeft), random, gravity);
    }
  }
  cycleTime_ = to;
  cycleFresh_ = false;
}

void ParticleSystem::Spawn(int count, float age, Random& random, Vec2 gravity) {
  const Affine2 toWorld = transform().localToWorld();
  const float turn = simulationSpace == ParticleSpace::World ? transform().rotation() : 0.0f;
  for (int k = 0; k < count && count_ < maxParticles_; ++k) {
    // Every particle takes the same draws in the same order, whatever the ranges: a designer narrowing one
    // range to a constant does not reshuffle every other random number of the run.
    const float bx = random.Range(-0.5f, 0.5f), by = random.Range(-0.5f, 0.5f);
    const float angle = direction + random.Range(-0.5f * spread, 0.5f * spread);
    const float speed = Draw(startSpeed, random);
    const float lifetime = Draw(startLifetime, random);
    const float size = Draw(startSize, random);
    const float rotation = Draw(startRotation, random);
    const float spin = Draw(angularVelocity, random);

    Particle p;
    const Vec2 local{bx * boxSize.x, by * boxSize.y};
    Vec2 dir{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)};
    if (simulationSpace == ParticleSpace::World) {
      // Through the emitter's matrix rather than its angle, so a mirrored emitter (negative scale) throws its
      // cone the mirrored way too; the speed stays the authored one.
      const Vec2 w{toWorld.a * dir.x + toWorld.c * dir.y, toWorld.b * dir.x + toWorld.d * dir.y};
      if (w.length() > 1e-6f) dir = w * (1.0f / w.length());
      p.position = toWorld.Apply(local);
    } else {
      p.position = local;
    }
    p.velocity = dir * speed;
    p.rotation = rotation + turn;
    p.angularVelocity = spin;
    p.startSize = size;
    p.startColor = startColor;
    p.startLifetime = lifetime;
    p.remainingLifetime = lifetime - age;
    if (p.remainingLifetime <= kLifeEpsilon) continue;
    if (age > 0) Advance(p, age, gravity);
    pool_[static_cast<size_t>(count_++)] = p;
  }
}

void ParticleSystem::SubmitDraws(DrawList& list) {
  if (count_ == 0 || !isActiveAndEnabled()) return;
  const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
  DrawQuad quad;
  quad.texture = texture;
  Vec2 pivot{0.5f, 0.5f};
  float aspect = 1;  // height over width
  if (texture) {
    quad.source = sprite->region();
    pivot = sprite->pivot;
    if (quad.source.w > 0) aspect = static_cast<float>(quad.source.h) / static_cast<float>(quad.source.w);
  }
  const Affine2 space = simulationSpace == ParticleSpace::Local ? transform().localToWorld() : Affine2{};
  DrawKey key{sortingLayerIndex(), sortingOrder, object().sequence(), 0};
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[static_cast<size_t>(i)];
    const float life = p.life();
    const float w = p.startSize * sizeOverLifetime.Evaluate(life);
    const float h = w * aspect;
    Affine2 unit;  // the unit square onto the particle's rectangle, its pivot at the particle's position
    unit.a = w;
    unit.d = h;
    unit.tx = -pivot.x * w;
    unit.ty = -pivot.y * h;
    quad.toWorld = space * Affine2::FromPose(p.position, p.rotation, {1, 1}) * unit;
    quad.color = Multiply(p.startColor, Lerp(colorOverLifetime.start, colorOverLifetime.end, life));
    key.subOrder = i;
    list.Add(key, quad);
  }
}

}  // namespace engine
