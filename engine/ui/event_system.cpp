#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// A nested canvas that is drawn as a group of its own, left out of the group above it.
bool StartsGroup(const SceneObject& object) {
  const Canvas* c = object.GetComponent<Canvas>();
  return c && c->enabled() && c->overrideSorting;
}

// Visits the active objects of a canvas group in drawing order (parent, then its children in order), with every
// enabled graphic on them; nested groups are left to their own walk.
template <class F>
void ForEachGraphic(SceneObject& object, F&& visit) {
  if (!object.activeInHierarchy()) return;
  if (const RectTransform* r = object.GetComponent<RectTransform>()) r->Refresh();
  if (const RowLayout* row = object.GetComponent<RowLayout>(); row && row->enabled()) row->Arrange();
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->alive() && g->enabled()) visit(*g);
  }
  // Handlers may reshape the hierarchy while we walk it; walk a copy.
  const std::vector<SceneObject*> children = object.children();
  for (SceneObject* child : children) {
    if (!StartsGroup(*child)) ForEachGraphic(*child, visit);
  }
}

// Before a group is walked: its root canvas is placed and the elements above the group are laid out, so that a
// nested group drawn before its outer one is not a frame behind it.
void PrepareGroup(const Canvas& group) {
  group.root().Place();
  if (group.isRoot()) return;
  std::vector<const SceneObject*> above;
  for (const SceneObject* o = group.object().parent(); o; o = o->parent())
    above.push_back(o);
  for (auto it = above.rbegin(); it != above.rend(); ++it) {
    if (const RectTransform* r = (*it)->GetComponent<RectTransform>()) r->Refresh();
  }
}

// The first object from `from` upwards with an enabled handler of kind H.
template <class H>
SceneObject* HandlerObject(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    }
  }
  return nullptr;
}

// Calls f on every enabled handler of kind H on the object. Collected first: a handler may add or destroy others.
template <class H, class F>
void Send(SceneObject* object, F&& f) {
  if (!object || !object->alive()) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components()) {
    if (c->alive() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  }
  for (const auto& ref : targets) {
    Component* c = ref.get();
    if (c && c->isActiveAndEnabled()) f(*dynamic_cast<H*>(c));
  }
}

bool HitBy(const Graphic& g, Vec2 screen) {
  if (!g.raycastTarget) return false;
  const RectTransform* r = g.rectTransform();
  return r && r->ContainsScreenPoint(screen);
}

Affine2 Translate(float x, float y) {
  return {1, 0, 0, 1, x, y};
}
Affine2 Scale(float x, float y) {
  return {x, 0, 0, y, 0, 0};
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), fonts_(std::make_unique<FontLibrary>()) {
  EnsureDrawSource();
}

// The renderer may keep a pointer to this source past its life only while the engine tears its subsystems down,
// when nothing draws any more; removing it here could reach a renderer already destroyed.
EventSystem::~EventSystem() = default;

void EventSystem::EnsureDrawSource() {
  if (!drawSource_) drawSource_ = AddDrawSource(engine_, *this);
}

std::vector<Canvas*> EventSystem::Canvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : engine_.world().FindObjectsOfType<Canvas>()) {
    if (c->isActiveAndEnabled() && c->drawsApart()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return Canvas::DrawsBelow(*a, *b); });
  return out;
}

void EventSystem::LayOut() {
  for (Canvas* c : Canvases()) {
    PrepareGroup(*c);
    ForEachGraphic(c->object(), [](Graphic&) {});
  }
}

SceneObject* EventSystem::ElementAt(Vec2 screen) {
  const std::vector<Canvas*> canvases = Canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->receivesInput || !c->root().receivesInput) continue;
    PrepareGroup(*c);
    SceneObject* top = nullptr;
    ForEachGraphic(c->object(), [&](Graphic& g) {
      if (HitBy(g, screen)) top = &g.object();
    });
    if (top) return top;
  }
  return nullptr;
}

std::optional<Vec2> EventSystem::ScreenCenterOf(std::string_view name) {
  for (RectTransform* r : engine_.world().FindObjectsOfType<RectTransform>()) {
    if (r->object().name() != name) continue;
    const Canvas* c = r->canvas();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto at = r->LocalToScreen(r->rect().center())) return at;
  }
  return std::nullopt;
}

std::optional<Vec2> EventSystem::PointerScreen() const {
  const Input& in = engine_.input();
  if (auto s = in.pointerScreen()) return s;
  // Without a renderer nothing derives screen positions from world ones: do it through the frame's camera.
  if (auto w = in.pointerWorld()) {
    if (const Camera* cam = Camera::Main(engine_.world())) return cam->WorldToScreen(*w);
  }
  return std::nullopt;
}

PointerEventData EventSystem::EventAt(Vec2 at) const {
  PointerEventData e;
  e.position = at;
  e.pressPosition = press_.pressPosition;
  e.delta = at - press_.lastPosition;
  e.pressed = press_.hit;
  return e;
}

void EventSystem::BeginPress(Vec2 at) {
  press_ = {};
  press_.active = true;
  press_.pressPosition = press_.lastPosition = at;
  SceneObject* hit = ElementAt(at);
  if (!hit) return;
  press_.onInterface = true;
  press_.hit = hit;
  SceneObject* target = HandlerObject<PointerPressHandler>(hit);
  if (!target) target = HandlerObject<PointerClickHandler>(hit);
  press_.pressTarget = target;
  press_.eligibleForClick = target != nullptr;
  press_.dragTarget = HandlerObject<DragHandler>(hit);
  const PointerEventData e = EventAt(at);
  Send<PointerPressHandler>(target, [&](PointerPressHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::MovePress(Vec2 at) {
  if (!press_.active) return;
  const Vec2 moved = at - press_.pressPosition;
  if (!press_.dragging && press_.dragTarget && moved.length() >= dragThreshold) {
    press_.dragging = true;
    const PointerEventData e = EventAt(at);
    Send<DragHandler>(press_.dragTarget.get(), [&](DragHandler& h) { h.OnBeginDrag(e); });
    // The drag takes the press over: whatever was pressed lets go and will not click.
    if (press_.pressTarget && !(press_.pressTarget == press_.dragTarget)) {
      Send<PointerPressHandler>(press_.pressTarget.get(), [&](PointerPressHandler& h) { h.OnPointerUp(e); });
      press_.pressTarget = nullptr;
    }
    press_.eligibleForClick = false;
  }
  if (press_.dragging && !(at == press_.lastPosition)) {
    const PointerEventData e = EventAt(at);
    Send<DragHandler>(press_.dragTarget.get(), [&](DragHandler& h) { h.OnDrag(e); });
  }
  press_.lastPosition = at;
}

void EventSystem::EndPress(Vec2 at) {
  if (!press_.active) return;
  const Press press = press_;
  press_ = {};
  PointerEventData e;
  e.position = at;
  e.pressPosition = press.pressPosition;
  e.delta = at - press.lastPosition;
  e.pressed = press.hit;
  SceneObject* target = press.pressTarget.get();
  Send<PointerPressHandler>(target, [&](PointerPressHandler& h) { h.OnPointerUp(e); });
  if (press.eligibleForClick && target && target->alive()) {
    SceneObject* under = ElementAt(at);
    if (under && HandlerObject<PointerClickHandler>(under) == target) {
      Send<PointerClickHandler>(target, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    }
  }
  if (press.dragging) Send<DragHandler>(press.dragTarget.get(), [&](DragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::DispatchInterface() {
  EnsureDrawSource();
  LayOut();
  Input& in = engine_.input();
  const std::optional<Vec2> at = PointerScreen();
  bool pressOnInterface = press_.active && press_.onInterface;
  if (at) {
    if (in.pointerDown()) {
      BeginPress(*at);
      pressOnInterface = pressOnInterface || press_.onInterface;
    }
    MovePress(*at);
    if (in.pointerUp()) EndPress(*at);
  } else if (in.pointerUp()) {
    press_ = {};
  }
  // A press that outlived its release (a release missed while the window had no focus) is let go.
  if (press_.active && !in.pointerHeld() && !in.pointerDown()) press_ = {};
  over_ = at && ElementAt(*at) != nullptr;
  took_ = over_ || pressOnInterface;
  in.SetInterfaceTookPointer(took_);
}

void EventSystem::Render() {
  EnsureDrawSource();
}

void EventSystem::SubmitDraws(DrawList& list) {
  for (Canvas* canvas : Canvases()) {
    PrepareGroup(*canvas);
    const Canvas& root = canvas->root();
    DrawKey key;
    key.sortingLayer = canvas->sortingLayerIndex();
    key.sortingOrder = canvas->sortingOrder;
    key.sequence = canvas->object().sequence();
    const bool onScreen = root.camera() == nullptr;
    // Without a camera the canvas is drawn straight onto the screen: its root's local space mapped to pixels.
    const Affine2 rootToScreen = root.CanvasToScreenMatrix() * root.transform().localToWorld().Inverse();
    int subOrder = 0;
    ForEachGraphic(canvas->object(), [&](Graphic& g) {
      const RectTransform* r = g.rectTransform();
      if (!r) return;
      const Affine2 toWorld = g.transform().localToWorld();
      DrawQuad quad;
      quad.space = onScreen ? DrawSpace::Screen : DrawSpace::World;
      const Affine2 toTarget = onScreen ? rootToScreen * toWorld : toWorld;
      if (auto* image = dynamic_cast<Image*>(&g)) {
        const Color color = image->drawColor();
        if (color.a <= 0) return;
        const Rect rect = r->rect();
        quad.toWorld = toTarget * Translate(rect.x, rect.y) * Scale(rect.width, rect.height);
        quad.color = color;
        if (const SpriteRef& sprite = image->sprite()) {
          quad.texture = sprite->texture.get();
          quad.source = sprite->region();
          if (!quad.texture) return;
        }
        key.subOrder = subOrder++;
        list.Add(key, quad);
      } else if (auto* text = dynamic_cast<Text*>(&g)) {
        const Text::Rendered* drawn = text->Render();
        if (!drawn || drawn->color.a <= 0) return;
        quad.texture = drawn->texture.get();
        quad.toWorld = toTarget * Translate(drawn->box.x, drawn->box.y) * Scale(drawn->box.width, drawn->box.height);
        quad.color = drawn->color;
        key.subOrder = subOrder++;
        list.Add(key, quad);
      }
    });
  }
}

}  // namespace engine
