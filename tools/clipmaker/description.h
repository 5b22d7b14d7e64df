#pragma once
// A clip's keyframe description, content/clips/<C>.json: what an animator writes instead of clip text.
//
//   {"clip": "monster1", "sortingLayer": "Monsters",
//    "parts": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11],      optional; checked against the art folder
//    "hiddenAtRest": [8, 10, 11],                            parts not shown in the rest pose
//    "order": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11],        optional rest drawing order, bottom first
//    "groups": {"face": {"parts": [6, 7, 8, 9, 10, 11], "pivot": [0, 0.1]},
//               "body": {"parts": [2, 3, 4, 5, 6, 7, 8, 9, 10, 11], "pivot": [0, -0.4]}},
//    "sequences": {
//      "idle": {"frames": 24, "loop": true,
//               "hidden": [11],                           left out of every frame of this sequence
//               "order": [{"frame": 6, "order": [...]}],  or one list for the whole sequence
//               "tracks": {
//                 "body": [{"frame": 0, "y": 0, "scaleY": 1},
//                          {"frame": 12, "y": -0.01, "scaleY": 0.96, "ease": "inOutSine"}],
//                 "7": [{"frame": 0, "x": 0}, {"frame": 8, "x": 0.04, "ease": "outQuad"},
//                       {"frame": 16, "keep": true}]}}}}
//
// Poses. Every part starts from its rest pose, taken from the art (its SVG's data-rest): the pivot at data-rest, no
// turn, scale 1, opacity 1 (0 for "hiddenAtRest"). A key says how the part differs from rest at one frame:
//   "x", "y"            offset from the rest position, world units, y up
//   "rotation"          degrees, positive turns clockwise on screen, as the clip text counts (whole degrees there)
//   "scale", "scaleX", "scaleY"   factors of the rest size ("scale" sets both); negative mirrors
//   "alpha"             0..1; a part at opacity 0 is left out of the frame, so it is hidden, not merely clear
//   "keep": true        from this key to the next the part is written in keep form (it stays as the previous
//                       sequence or frame left it); such a key sets nothing else
//   "ease"              the curve from the previous key of each property this key sets to this key: linear (the
//                       default), step (hold, then jump at this key), inSine, outSine, inOutSine, inQuad, outQuad,
//                       inOutQuad, inCubic, outCubic, inOutCubic, inBack, outBack, inOutBack
// Each property is interpolated between the keys that set it; before its first key and after its last it holds.
// The trap: a property keyed only at frame 12 has that value from frame 0 on, so give it a key at frame 0 when it
// should move from rest. A part no key mentions stays at rest. The player shows whole frames, one a step, so keys on
// neighbouring frames are a cut whatever their ease. Frames count from 0; a key may sit on any frame 0..frames,
// "frames" itself being the frame after the last, useful to shape the approach of a loop. With "loop": true the
// tracks wrap: after a property's last key it moves towards its first key again, as the sequence will when it
// repeats. A track may instead be {"repeat": P, "keys": [...]}: keys on frames 0..P, played again every P frames (a
// flicker, a tremble).
//
// Groups move several parts as one (a body that squashes with its face on it): a group's track takes the same keys
// as a part's but "keep", and turns and scales its parts about the group's "pivot" (world units from the clip's
// origin); its alpha multiplies theirs. A part in several groups takes the groups in the order they are written, so
// write inner groups (the face) before outer ones (the whole body). A part's own scale is multiplied by the groups'
// scale axis by axis, which is exact for unturned parts and close enough for slightly turned ones.
//
// "first" (the rest pose, one frame) and "parts" (one frame placing every part at rest, hidden ones too) are made
// when the description does not hold them. Drawing order: the rest order unless the sequence says otherwise; an
// order list names every part of the clip once, bottom first, and holds from its frame on (the rest order before
// its first change, loop or not).
//
// "note" (a string, on the description or on a sequence) is for the next animator and is not read: what the game
// does at which frame, why a pose is as it is.
//
// "component" names the clip base the rig's object carries: the level kind that plays the clip ("MonstrController",
// "CannonBallController", ...), which must derive from the clip base of its rig (MovieClipBase for an animated clip,
// StaticMovieClip for a static one). Without it the rig carries the plain base.
//
// A static clip's description may hold only "clip", "note", "component" and "sortingLayer". The sorting layer is one
// of the clip layers (Default, Triggers, Static, ..., Cannon), which the clip object's MovieClipProp then names, or,
// for things drawn outside them (the moon, the sky), any sorting layer of the project: the renderers carry it,
// MovieClipProp names none, and a static clip is kept from moving itself to its MovieClipProp layer at start
// (useAutomaticOrder off).
//
// Reading checks everything and throws a ContentError naming the file and the place ("sequences.idle.tracks.7[2]:
// unknown ease ..."):
// malformed JSON (with line and column), a key written twice, an unknown key (a typo is never silently ignored), an
// unknown part or group, a key frame outside 0..frames (0..P in a repeat) or not after the previous key, an unknown
// ease, a value of the wrong kind or range, an order list that is not every part once.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/clipmaker/rig.h"

namespace clipmaker {

enum class Ease {
  Linear,
  Step,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack
};

// The eased fraction for t in 0..1 (Step gives 0 until t reaches 1).
double Apply(Ease ease, double t);

enum Property { kX, kY, kRotation, kScaleX, kScaleY, kAlpha, kPropertyCount };

struct Key {
  int frame = 0;
  std::optional<double> value[kPropertyCount];
  Ease ease = Ease::Linear;
  bool keep = false;
};

struct Track {
  std::vector<Key> keys;  // strictly increasing frames
  int repeat = 0;         // > 0: the keys span 0..repeat and wrap every `repeat` frames
};

struct OrderChange {
  int frame = 0;
  std::vector<int> order;  // every part once, bottom first
};

struct Group {
  std::string name;
  std::vector<int> parts;
  double pivotX = 0, pivotY = 0;
};

struct Sequence {
  std::string name;
  int frames = 1;
  bool loop = false;
  std::set<int> hidden;
  std::vector<OrderChange> order;  // by frame
  std::map<int, Track> partTracks;
  std::map<std::size_t, Track> groupTracks;  // by index into Description::groups
  bool everyPartShown = false;               // the made "parts": hidden-at-rest parts shown too
};

struct Description {
  std::filesystem::path file;
  std::string clip;
  std::string sortingLayer = "Default";
  std::string component;  // the kind's clip base on the rig's object; empty: the plain base
  std::set<int> hiddenAtRest;
  std::vector<int> order;  // rest drawing order, every part once
  std::vector<Group> groups;
  std::vector<Sequence> sequences;  // as written, then "first" and "parts" when the file has none
};

// The sorting layers a clip object can name (its MovieClipProp's values), in the values' order.
const std::vector<std::string>& ClipSortingLayers();

// Reads and checks `file` against the clip's art. `projectLayers` are the project's sorting layers, accepted besides
// the clip layers.
Description ReadDescription(const std::filesystem::path& file, const Rig& rig,
                            const std::vector<std::string>& projectLayers);

// The description of a clip that has none: its name, the Default layer, "first" and "parts" at rest.
Description RestDescription(const Rig& rig);

}  // namespace clipmaker
