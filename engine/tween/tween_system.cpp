#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

struct TweenSystem::Entry {
  TweenId id = 0;
  Ref<SceneObject> object;
  TweenSpec spec;
  uint64_t startFrame = 0;
  double delayLeft = 0;
  bool waiting = false;  // its delay has started
  bool begun = false;
  bool dead = false;
  bool reverse = false;  // a ping-pong leg on its way back
  int legsDone = 0;
  // Seconds add up in double: thirty float sixtieths can fall short of half a second and cost a frame.
  double elapsed = 0;  // in the current leg
  double legTime = 0;  // seconds of one leg, fixed when the tween begins
  // Where the leg goes: positions, scales or (in .z) angles; for value tweens from/to.
  Vec3 start{}, end{};
  // A shake's rest pose.
  Vec3 restPosition{}, restScale{};
  float restRotation = 0;
};

namespace {

float Lerp(float a, float b, float e) {
  if (e == 0) return a;
  if (e == 1) return b;  // land exactly on the target, whatever the rounding of a + (b - a)
  return a + (b - a) * e;
}

Vec3 Lerp(Vec3 a, Vec3 b, float e) {
  return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)};
}

bool IsShake(TweenKind k) {
  return k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation || k == TweenKind::ShakeScale;
}

// A signed offset in [-amount, amount]; no draw for an axis that does not shake, so adding an axis to one
// shake does not change how every other shake of the run moves.
float Jitter(float amount, float decay) {
  if (amount == 0 || decay == 0) return 0;
  return Engine::Current().random().Range(-1.0f, 1.0f) * amount * decay;
}

uint64_t CurrentFrame() {
  return Engine::exists() ? Engine::Current().time().frameCount : 0;
}

}  // namespace

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(Engine& engine) {
  if (auto* s = engine.Get<TweenSystem>()) return *s;
  return engine.AddSubsystem<TweenSystem>();
}

TweenId TweenSystem::Start(SceneObject* object, TweenSpec spec) {
  if (!object || !object->alive()) return 0;
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->object = object;
  e->spec = std::move(spec);
  e->startFrame = CurrentFrame();
  TweenId id = e->id;
  entries_.push_back(std::move(e));
  return id;
}

TweenSystem::Entry* TweenSystem::Find(TweenId id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const std::unique_ptr<Entry>& e, TweenId v) { return e->id < v; });
  if (it == entries_.end() || (*it)->id != id || (*it)->dead || !(*it)->object) return nullptr;
  return it->get();
}

TweenSpec* TweenSystem::Edit(TweenId id) {
  Entry* e = Find(id);
  return e ? &e->spec : nullptr;
}

void TweenSystem::Kill(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  SceneObject* o = e.object.get();
  if (!o || !e.begun) return;
  Transform& t = o->transform();
  switch (e.spec.kind) {
    case TweenKind::ShakePosition:
      t.SetLocalPosition(e.restPosition);
      break;
    case TweenKind::ShakeRotation:
      t.SetLocalRotation(e.restRotation);
      break;
    case TweenKind::ShakeScale:
      t.SetLocalScale(e.restScale);
      break;
    default:
      break;
  }
}

void TweenSystem::Stop(TweenId id) {
  if (Entry* e = Find(id)) Kill(*e);
  Compact();
}

void TweenSystem::StopByName(const SceneObject* object, std::string_view name) {
  if (!object) return;
  for (auto& e : entries_) {
    if (!e->dead && e->object.get() == object && e->spec.name == name) Kill(*e);
  }
  Compact();
}

void TweenSystem::StopAll(const SceneObject* object) {
  if (!object) return;
  for (auto& e : entries_) {
    if (!e->dead && e->object.get() == object) Kill(*e);
  }
  Compact();
}

bool TweenSystem::IsTweening(const SceneObject* object, std::string_view name) const {
  if (!object) return false;
  return std::any_of(entries_.begin(), entries_.end(), [&](const std::unique_ptr<Entry>& e) {
    return !e->dead && e->object.get() == object && (name.empty() || e->spec.name == name);
  });
}

bool TweenSystem::IsRunning(TweenId id) const {
  return Find(id) != nullptr;
}

size_t TweenSystem::count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const std::unique_ptr<Entry>& e) { return !e->dead && e->object; }));
}

void TweenSystem::AfterTimers() {
  const Time& t = Engine::Current().time();
  Advance(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
}

void TweenSystem::Begin(Entry& e) {
  e.begun = true;
  Transform& t = e.object->transform();
  const TweenSpec& s = e.spec;
  const bool local = s.space == TweenSpace::Local;
  switch (s.kind) {
    case TweenKind::Move:
      e.start = local ? t.localPosition() : t.position();
      e.end = s.relative ? e.start + s.target : s.target;
      break;
    case TweenKind::Scale:
      e.start = t.localScale();
      e.end = s.target;
      break;
    case TweenKind::Rotate:
      e.start = {0, 0, local ? t.localRotation() : t.rotation()};
      e.end = {0, 0, s.target.z};
      break;
    case TweenKind::Value:
      e.start = {s.from, 0, 0};
      e.end = {s.to, 0, 0};
      break;
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation:
    case TweenKind::ShakeScale: {
      e.restPosition = t.localPosition();
      e.restRotation = t.localRotation();
      e.restScale = t.localScale();
      // Another shake of this kind still running has moved the object off its rest pose: keep that one's
      // rest.
      for (const auto& other : entries_) {
        if (other.get() != &e && !other->dead && other->begun && other->spec.kind == s.kind &&
            other->object == e.object) {
          e.restPosition = other->restPosition;
          e.restRotation = other->restRotation;
          e.restScale = other->restScale;
          break;
        }
      }
      break;
    }
  }
  e.legTime = s.duration;
  // Speed is distance per second: units for moves and scales, degrees for rotations; a shake has no distance.
  if (s.speed > 0 && !IsShake(s.kind)) e.legTime = (e.end - e.start).length() / s.speed;
  if (!(e.legTime > 0)) e.legTime = 0;  // also catches NaN: a broken time ends the tween at once
}

void TweenSystem::Apply(Entry& e, float t) {
  const TweenSpec& s = e.spec;
  const float eased = ApplyEase(s.ease ? s.ease : DefaultEase(), e.reverse ? 1 - t : t);
  Transform& tr = e.object->transform();
  const bool local = s.space == TweenSpace::Local;
  switch (s.kind) {
    case TweenKind::Move: {
      const Vec3 p = Lerp(e.start, e.end, eased);
      if (local) {
        tr.SetLocalPosition(p);
      } else {
        tr.SetPosition(p);
      }
      break;
    }
    case TweenKind::Scale:
      tr.SetLocalScale(Lerp(e.start, e.end, eased));
      break;
    case TweenKind::Rotate: {
      const float z = Lerp(e.start.z, e.end.z, eased);
      if (local) {
        tr.SetLocalRotation(z);
      } else {
        tr.SetRotation(z);
      }
      break;
    }
    case TweenKind::Value:
      break;
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation:
    case TweenKind::ShakeScale: {
      // A shake's curve shapes its decay: full strength at the start of a leg, none at its end.
      const float decay = 1 - ApplyEase(s.ease ? s.ease : LinearEase(), t);
      const Vec3 a = s.target;
      if (s.kind == TweenKind::ShakePosition) {
        tr.SetLocalPosition(e.restPosition + Vec3{Jitter(a.x, decay), Jitter(a.y, decay), Jitter(a.z, decay)});
      } else if (s.kind == TweenKind::ShakeRotation) {
        tr.SetLocalRotation(e.restRotation + Jitter(a.z, decay));
      } else {
        tr.SetLocalScale(e.restScale + Vec3{Jitter(a.x, decay), Jitter(a.y, decay), Jitter(a.z, decay)});
      }
      break;
    }
  }
  if (s.onUpdate) {
    // Copied: the callback may stop this tween or start others, and must not run out from under itself.
    auto update = s.onUpdate;
    update(s.kind == TweenKind::Value ? Lerp(e.start.x, e.end.x, eased) : eased);
  }
}

void TweenSystem::Advance(float gameSeconds, float realSeconds, uint64_t frame) {
  advancing_ = true;
  // By index: callbacks may start tweens, which go to the end and wait for the next frame.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    if (!e.object) {
      e.dead = true;  // its object is gone: no writes, no callbacks
      continue;
    }
    if (e.startFrame == frame) continue;
    double dt = e.spec.ignoreTimeScale ? realSeconds : gameSeconds;
    if (!e.begun) {
      if (!e.waiting) {
        e.waiting = true;  // the delay is read now, so an option set right after starting still counts
        e.delayLeft = e.spec.delay;
      }
      if (e.delayLeft > 0) {
        e.delayLeft -= dt;
        if (e.delayLeft > kTimeEpsilon) continue;
        dt = std::max(0.0, -e.delayLeft);  // the part of this frame after the delay
      }
      Begin(e);
    }
    e.elapsed += dt;
    const bool legEnds = e.elapsed + kTimeEpsilon >= e.legTime;
    const float t = legEnds ? 1.0f : static_cast<float>(e.elapsed / e.legTime);
    Apply(e, t);
    if (e.dead || !e.object || !legEnds) continue;  // an update callback stopped it, or it goes on

    ++e.legsDone;
    const bool more = e.spec.loop != TweenLoop::None && (e.spec.loopCount < 0 || e.legsDone < e.spec.loopCount);
    if (more) {
      // The time past the end carries into the next leg; at most one leg ends per frame, however short.
      e.elapsed = std::clamp(e.elapsed - e.legTime, 0.0, e.legTime);
      if (e.spec.loop == TweenLoop::PingPong) e.reverse = !e.reverse;
      continue;
    }
    Kill(e);  // a shake is back at rest before its callback looks
    if (e.spec.onComplete) {
      auto complete = e.spec.onComplete;
      complete();
    }
  }
  advancing_ = false;
  Compact();
}

void TweenSystem::Compact() {
  if (advancing_) return;  // the pass compacts once it is done; indices must not move under it
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead || !e->object; });
}

}  // namespace engine
