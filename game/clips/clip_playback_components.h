#pragma once
// Registers the clip player and the clip object kinds by name, with the fields scene and template files set on
// them: AnimationMovieClipController, MovieClipBase, StaticMovieClip, MovieClipProp and the two main-menu clips.
// The clip bases take over BaseActor's fields (registering BaseActor first if nobody has). The statics these kinds
// share are cleared when the engine ends, so each engine of a process starts from a new level's state. Call once
// per engine, at start-up.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterClipPlaybackComponents(engine::ComponentRegistry& registry);

}  // namespace game
