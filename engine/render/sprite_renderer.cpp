/*
 * Resolves sorting layer names to indices and ties each sprite component to the run's renderer. A
 * name can be read before an engine exists, so it is looked up on reading if possible and
 * otherwise in Awake. Awake also registers the component, and OnDestroy or the destructor takes it
 * out again.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/project.h"
#include "engine/render/renderer.h"
#include "engine/scene/fields.h"

namespace engine {

int SortingLayerIndex(const Project& project, std::string_view name) {
  const Json& settings = project.settings();
  auto it = settings.find("sortingLayers");
  // A project that names no layers still has the one every renderer starts on.
  if (it == settings.end() || !it->is_array()) return name == "Default" ? 0 : -1;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& entry = (*it)[i];
    // The index is the position in the list, so a layer's place there is its draw order. With
    // duplicate names the first one wins.
    if (entry.is_string() && entry.get_ref<const std::string&>() == name) return static_cast<int>(i);
  }
  return -1;
}

void FieldCodec<SortingLayerName>::Read(const Json& j, SortingLayerName& v, ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected the name of a sorting layer");
  v.name = j.get<std::string>();
  v.index = -1;
  if (!Engine::exists()) return;  // resolved on Awake
  v.index = SortingLayerIndex(Engine::Current().project(), v.name);
  if (v.index < 0) ctx.Fail("unknown sorting layer \"" + v.name + "\" (project.json \"sortingLayers\")");
}

SpriteRenderer::~SpriteRenderer() {
  // Covers a component destroyed without OnDestroy; renderer_ is set only while registered.
  if (renderer_) renderer_->Unregister(*this);
}

bool SortingLayerName::Set(std::string_view layerName, const std::string& owner) {
  // Looked up before anything is stored, so a failure leaves name and index matching. With no
  // engine running, each name counts as unknown.
  const int found = Engine::exists() ? SortingLayerIndex(Engine::Current().project(), layerName) : -1;
  if (found < 0) {
    log::Error("{}: unknown sorting layer \"{}\"", owner, layerName);
    return false;
  }
  name = std::string(layerName);
  index = found;
  return true;
}

bool SpriteRenderer::SetSortingLayerName(std::string_view name) {
  return layer_.Set(name, object().name());
}

int SpriteRenderer::sortingLayerIndex() const {
  return layer_.drawIndex();
}

Affine2 SpriteRenderer::QuadToWorld() const {
  if (!sprite_) return transform().localToWorld();
  // The right-hand matrix applies first: pivot and flips act in local units, then the object's
  // transform places the result.
  return transform().localToWorld() * SpriteQuad(*sprite_, flipX_, flipY_);
}

void SpriteRenderer::Awake() {
  if (layer_.index < 0 && Engine::exists()) {
    layer_.index = SortingLayerIndex(Engine::Current().project(), layer_.name);
    // Unlike reading, this does not fail the object: the index stays -1, drawIndex() turns it into
    // 0, and the sprite is still registered below.
    if (layer_.index < 0) log::Error("{}: unknown sorting layer \"{}\"", object().name(), layer_.name);
  }
  if (!renderer_ && Engine::exists()) {
    if (Renderer* r = Engine::Current().Get<Renderer>()) r->Register(*this);
  }
}

void SpriteRenderer::OnDestroy() {
  if (renderer_) renderer_->Unregister(*this);
}

}  // namespace engine
