#pragma once
// The rig template of a clip, templates/clips/<C>.json, built the way the game's clip objects expect it:
//
//   C                      MovieClipBase (StaticMovieClip for a static clip) and MovieClipProp (layer, atlas, text)
//   └─ C                   the main child, named after the clip (the player reads "movieClips/C" by this name);
//      │                   AnimationMovieClipController for an animated clip,
//      │                   the one SpriteRenderer for a static clip
//      ├─ "0", "1", ...    an animated clip's parts, named by part number, each with a SpriteRenderer bound to
//      │                   its atlas sprite (C_N, or C_N_bloodPart, which the player tints) at its rest pose
//
// The parts stand in the rest pose, stacked in the rest order and hidden where the rest pose hides them, so an
// instance looks right before any frame is shown. The sprites are written in full (page texture, rect, pivot, name)
// from the atlas index, so the template is only as fresh as the atlas it was built from: the build remakes the
// templates whenever the atlas is repacked.
#include <string>

#include "tools/clipmaker/description.h"
#include "tools/clipmaker/rig.h"

namespace clipmaker {

// `withClipText`: the clip has a text, which MovieClipProp then names.
std::string RigTemplate(const Rig& rig, const Description& description, const AtlasIndex& atlas, bool withClipText);

}  // namespace clipmaker
