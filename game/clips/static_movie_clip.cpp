/*
 * Finds the sprite renderer on a clip object's main child, gives it its layer and stacking order,
 * hides it if asked, then sets up the object's physics. Start calls InitStaticMovieClip only while
 * _isInited is false.
 */
#include "game/clips/static_movie_clip.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/movie_clip_prop.h"

namespace game {

int StaticMovieClip::orderStatic = 0;

void StaticMovieClip::Start() {
  if (!_isInited) InitStaticMovieClip();
}

void StaticMovieClip::InitStaticMovieClip(bool /*withShiftOut*/) {
  _isInited = true;
  InitMainChild();
  engine::Transform* rig = GetMainChild();
  spriteRenderer_ = rig ? rig->object().GetComponent<engine::SpriteRenderer>() : nullptr;
  if (engine::SpriteRenderer* renderer = spriteRenderer_.get()) {
    if (useAutomaticOrder) {
      // MovieClipProp is optional: without one the sprite keeps the layer it was authored on.
      if (const MovieClipProp* prop = object().GetComponent<MovieClipProp>())
        renderer->SetSortingLayerName(prop->sortingLayerName());
      // The authored order stays as an offset: with the counter at -30000, a sprite authored at 2
      // gets -29998, and the next clip starts from -29999.
      renderer->SetSortingOrder(renderer->sortingOrder() + orderStatic);
      ++orderStatic;
    }
    if (isInvisible) renderer->SetEnabled(false);
  } else {
    engine::log::Error("static clip \"{}\": {}", object().name(),
                       rig ? "its main child has no sprite renderer" : "no child whose name occurs in its own");
  }
  InitClipPhysics(*this, _collider, _rigidBody);
}

}  // namespace game
