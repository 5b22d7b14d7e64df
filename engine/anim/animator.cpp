/*
 * Plays an animation controller by advancing time through one state and writing sampled values to
 * scene objects and components. Enter resets the clock, lets Bind resolve the tracks to handles
 * and has Write apply the first pose; later steps reuse those bindings. Update keeps a fixed
 * order: a triggered transition, the time step, the pose, the events, and at the end of a state
 * its end transition, loop or hold. Events run methods that may switch the state or destroy the
 * animator, so FireEvents checks for both after each one and tells its caller whether to go on.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/tintable.h"
#include "engine/scene/component_registry.h"

namespace engine {

// Null or an empty string clears the field, which leaves an animator with nothing to play.
// Otherwise the file is loaded at once, so its mistakes surface while the field is read.
void FieldCodec<AnimationControllerAsset>::Read(const Json& j, AnimationControllerAsset& v, ReadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("expected the resource path of an animation file, such as \"animations/logo\"");
  if (!Engine::exists()) ctx.Fail("animation files are read by a running engine");
  v.path = j.get<std::string>();
  try {
    v.controller = AnimationLibrary::Of(Engine::Current()).Load(v.path);
  } catch (const ContentError& e) {
    // Reports a mistake inside the animation file as a failure of this field, keeping the original
    // message.
    ctx.Fail(e.what());
  }
}

namespace {

// Compares the exact registered name, so a base type's name does not find a derived component. The
// first live match wins.
Component* FindByTypeName(const SceneObject& o, const std::string& type) {
  for (const auto& c : o.components()) {
    if (c->alive() && c->type() && c->type()->name() == type) return c.get();
  }
  return nullptr;
}

// With a type given, only the first component of that type is considered: if it is not Tintable
// the result is null, and no other component is tried.
Component* FindTintable(const SceneObject& o, const std::string& type) {
  if (!type.empty()) {
    Component* c = FindByTypeName(o, type);
    return dynamic_cast<Tintable*>(c) ? c : nullptr;
  }
  for (const auto& c : o.components()) {
    if (c->alive() && dynamic_cast<Tintable*>(c.get())) return c.get();
  }
  return nullptr;
}

}  // namespace

// Null until a state has been entered. The pointer reaches into the controller, so it must be
// fetched again after a change of state or controller.
const AnimState* Animator::state() const {
  if (!controller.controller || current_ < 0) return nullptr;
  return &controller.controller->states()[static_cast<size_t>(current_)];
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  const AnimState* s = state();
  return s ? s->name : kNone;
}

// With length 2, three finished loops and time_ at 0.5 this gives 3 + 0.25 = 3.25. A state without
// length counts as complete, which also avoids dividing by zero.
float Animator::normalizedTime() const {
  const AnimState* s = state();
  if (!s) return 0;
  if (s->length <= 0) return 1;
  return static_cast<float>(loops_ + time_ / s->length);
}

void Animator::SetController(const std::string& resourcePath) {
  AnimationControllerAsset asset;
  asset.path = resourcePath;
  // Load comes before any member changes, so if it throws, the present controller and state carry
  // on.
  asset.controller = AnimationLibrary::Of(Engine::Current()).Load(resourcePath);
  controller = std::move(asset);
  current_ = -1;
  triggers_.clear();
  Enter(controller.controller->defaultState());
}

void Animator::Awake() {
  // Play may have been called already (by a component that woke first); that state wins over the default.
  if (current_ < 0 && controller.controller) Enter(controller.controller->defaultState());
}

void Animator::Play(std::string_view name) {
  if (!controller.controller) {
    log::Error("the animator on '{}' has no controller and cannot play \"{}\"", object().name(), name);
    return;
  }
  const int index = controller.controller->FindState(name);
  if (index < 0) {
    log::Error("{}: no state \"{}\" to play (animator on '{}')", controller.controller->file(), name,
               object().name());
    return;
  }
  Enter(index);
}

// A trigger is either pending or not: setting it twice before an Update still leaves one entry,
// used up by one transition.
void Animator::SetTrigger(std::string_view name) {
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  std::erase(triggers_, name);
}

// Walks down one name at a time: "A/B" looks up "A", then "B" below it. An empty path skips the
// loop and yields the animator's own object; a missing child ends the walk with null.
SceneObject* Animator::Resolve(const std::string& path) const {
  SceneObject* o = &object();
  size_t begin = 0;
  while (o && begin < path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    o = o->FindChild(std::string_view(path).substr(begin, end - begin));
    begin = end + 1;
  }
  return o;
}

// Bind must precede Write, which uses the bindings by track index. The epoch rises even when the
// same state is entered again, so a running FireEvents notices a restart too.
void Animator::Enter(int index) {
  current_ = index;
  time_ = 0;
  loops_ = 0;
  entered_ = true;
  held_ = false;
  ++epoch_;
  Bind();
  Write();
}

void Animator::Bind() {
  const AnimState* s = state();
  // One binding per track, at the same index. A track that cannot be resolved keeps an empty
  // handle, which Write passes over.
  bindings_.assign(s ? s->tracks.size() : 0, Binding{});
  if (!s) return;
  for (size_t i = 0; i < s->tracks.size(); ++i) {
    const AnimTrack& track = s->tracks[i];
    auto where = [&] {
      return controller.controller->file() + ": state '" + s->name + "', tracks[" + std::to_string(i) + "] (" +
             track.Describe() + ")";
    };
    SceneObject* target = Resolve(track.path);
    if (!target) {
      log::WarnOnce(where() + ": no object at that path below '" + object().name() + "'; the track does nothing");
      continue;
    }
    bindings_[i].object = target;
    if (track.property == AnimProperty::Enabled) {
      bindings_[i].component = FindByTypeName(*target, track.component);
      if (!bindings_[i].component) {
        log::WarnOnce(where() + ": '" + target->name() + "' has no " + track.component + "; the track does nothing");
      }
    } else if (track.property == AnimProperty::Alpha) {
      bindings_[i].component = FindTintable(*target, track.component);
      if (!bindings_[i].component) {
        log::WarnOnce(where() + ": '" + target->name() + "' has nothing drawn with a colour; the track does nothing");
      }
    }
  }
}

void Animator::Write() {
  const AnimState* s = state();
  if (!s) return;
  // Writes may deactivate this very object or switch components; the bindings hold Refs, so each is checked.
  for (size_t i = 0; i < s->tracks.size() && i < bindings_.size(); ++i) {
    const AnimTrack& track = s->tracks[i];
    SceneObject* o = bindings_[i].object.get();
    if (!o) continue;
    const float v = track.Sample(static_cast<float>(time_));
    Transform& t = o->transform();
    switch (track.property) {
      case AnimProperty::LocalPositionX: {
        // Only one axis is replaced and the rest is read back, so x and y can be driven by
        // separate tracks or one of them left to other code.
        Vec3 p = t.localPosition();
        p.x = v;
        t.SetLocalPosition(p);
        break;
      }
      case AnimProperty::LocalPositionY: {
        Vec3 p = t.localPosition();
        p.y = v;
        t.SetLocalPosition(p);
        break;
      }
      case AnimProperty::LocalScaleX: {
        Vec3 p = t.localScale();
        p.x = v;
        t.SetLocalScale(p);
        break;
      }
      case AnimProperty::LocalScaleY: {
        Vec3 p = t.localScale();
        p.y = v;
        t.SetLocalScale(p);
        break;
      }
      case AnimProperty::LocalRotationZ:
        t.SetLocalRotation(v);
        break;
      case AnimProperty::Alpha:
        if (auto* tint = dynamic_cast<Tintable*>(bindings_[i].component.get())) tint->SetAlpha(v);
        break;
      case AnimProperty::Active:
        o->SetActive(v > 0.5f);
        break;
      case AnimProperty::Enabled:
        if (Component* c = bindings_[i].component.get()) c->SetEnabled(v > 0.5f);
        break;
    }
  }
}

// Covers times after from up to and including to; inclusive adds from itself. With steps 0.25 to
// 0.5 and 0.5 to 0.75, an event at 0.5 fires in the first step only.
bool Animator::FireEvents(double from, double to, bool inclusive) {
  const AnimState* s = state();
  if (!s) return false;
  Ref<Component> self(this);
  const uint64_t epoch = epoch_;
  for (size_t i = 0; i < s->events.size(); ++i) {
    const AnimEvent& ev = s->events[i];
    if (ev.time > to) break;  // in time order
    if (inclusive ? ev.time < from : ev.time <= from) continue;
    if (SendMessage(object(), ev.method) == 0) {
      log::WarnOnce(controller.controller->file() + ": state '" + s->name + "', events[" + std::to_string(i) +
                    "]: nothing on '" + object().name() + "' has a method \"" + ev.method + "\"");
    }
    // The handle is tested first, because epoch_ may not be read once the animator is gone.
    if (!self || epoch_ != epoch) return false;
  }
  return true;
}

void Animator::Update() {
  const AnimState* s = state();
  if (!s) return;
  // Transitions are tried in file order and at most one is taken per Update, using up its trigger
  // alone. This comes before the held_ check so that a trigger can lead out of a held state.
  for (const AnimTransition& tr : s->transitions) {
    if (tr.trigger.empty()) continue;
    auto it = std::find(triggers_.begin(), triggers_.end(), tr.trigger);
    if (it == triggers_.end()) continue;
    triggers_.erase(it);
    Enter(tr.to);
    // Speed and length below must come from the state just entered.
    s = state();
    break;
  }
  if (held_) return;
  const double dt = static_cast<double>(Engine::Current().time().deltaTime) * speed * s->speed;
  // Also catches NaN. Returning before entered_ is cleared keeps events at time 0 waiting until
  // time really moves.
  if (!(dt > 0)) return;
  const double from = time_;
  const bool inclusive = entered_;
  entered_ = false;
  const double to = time_ + dt;
  // A step ending within kTimeEpsilon of the end counts as reaching it, so rounding does not cost
  // an extra frame.
  if (to + kTimeEpsilon < s->length) {
    time_ = to;
    Write();
    FireEvents(from, to, inclusive);
    return;
  }
  // The state reaches its end in this step: its last pose and its last events first, then the way on.
  time_ = s->length;
  Write();
  // On false, s may belong to a state already left, or the animator may no longer exist, so
  // nothing more is touched.
  if (!FireEvents(from, s->length, inclusive)) return;
  if (const AnimTransition* next = s->atEnd()) {
    Enter(next->to);
    return;
  }
  if (s->loop && s->length > 0) {
    // At most one wrap per frame: a hitch longer than the whole state does not replay it several times.
    ++loops_;
    // With length 2, a step to 2.3 goes on at 0.3, and one to 5 at 3 mod 2 = 1, with loops_ up by
    // one in both cases. The max covers a step that kTimeEpsilon let through just short of the
    // end.
    time_ = std::fmod(std::max(0.0, to - s->length), static_cast<double>(s->length));
    entered_ = false;
    Write();
    // Inclusive, so an event at time 0 fires again on each loop.
    FireEvents(0, time_, true);
    return;
  }
  held_ = true;
}

}  // namespace engine
