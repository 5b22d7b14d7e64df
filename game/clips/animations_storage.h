#pragma once
// The clip store: every movie clip's data, read from its text resource the first time any object of that clip
// initialises and kept for the rest of the run, plus the index of atlas sprites by group that the scene-building
// tools use. A process-wide store with no instances; main thread only.
//
// Naming rules the store, the rigs and the atlas share:
//   - a clip's text resource is "movieClips/" + the clip's name (the name of the object holding its rig);
//   - the atlas sprite of part N of clip C is "C_N", a blood-tinted one "C_N_bloodPart"; a static clip's single
//     sprite is "C_staticMovieClip" (optionally + "_bloodPart");
//   - a sprite's group is its name up to the first "_";
//   - an atlas is pages "<atlas>-0" ... "<atlas>-9" (the game's own: "atlasSD-0" ...).
//
// Failures: a clip whose text is missing or malformed is logged once as an error naming the resource, the file and
// (for a malformed text) the sequence, frame and part; the loading call returns false, which is where the failure
// surfaces: the initialising clip object must stop initialising on it, and the game goes on. The name is recorded
// before the text is read, so a failed clip is never read again in the same run: later calls return false at once
// and log nothing more, and the clip is absent from getMovieClips().
//
// Never: replace or edit a clip once stored (players keep pointers into it; they stay valid until ClearAnimations()
// or the end of the engine), or keep a clip's text after parsing it.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "game/clips/clip_data.h"

namespace game {

class AnimationsStorage {
 public:
  using SpriteGroup = std::map<std::string, engine::SpriteRef, std::less<>>;
  using SpriteGroups = std::map<std::string, SpriteGroup, std::less<>>;
  using MovieClips = std::map<std::string, MovieClipData, std::less<>>;

  static constexpr std::string_view kMovieClipsFolder = "movieClips/";
  static constexpr std::string_view kDefaultAtlas = "atlasSD";
  static constexpr int kAtlasPages = 10;

  // Name prefixes of the clips whose sprites are "fast"; read only by CheckIfFastSprite. Whole prefixes: "monster13_"
  // does not admit "monster1_".
  // clang-format off
  static constexpr std::array<std::string_view, 32> listOfFastSprites = {
      "BossLevelMeteorit_", "monster4_", "monster13_", "monster15_", "monster18_", "Blood2_", "bossTykva",
      "bossBrain", "bossGoblin", "bossCherep", "bossVamp", "bossDrakon", "barrelFire_", "pieceGlass", "pieceBone",
      "pieceBrick", "pieceBurnt", "collectedBombCloud", "pressFx", "Blood_", "mechanizmBulk", "cannonBall",
      "bossBlood_", "lightning", "explode", "bossesCloud_", "bossDragonPiece", "pieceMonster", "kolyaBlood_",
      "pieceOilBarrel", "Blood3_", "brick1piece"};
  // clang-format on

  // Ensures clip `nameAsset` is in the store, reading "movieClips/<nameAsset>" on first use. True when the clip is
  // in the store (now or from before); false when its text is missing or malformed (logged the first time only).
  static bool InitAnimations(std::string_view nameAsset);
  // Parses one clip text and stores the result under nameMovieClip, recording the name first. False, logged, when
  // the text is malformed, or when the name is already recorded (a stored clip is never replaced).
  static bool InitAnimationFromString(std::string_view animationString, std::string_view nameMovieClip);
  // The same for a text resource given by its path ("movieClips/bossVamp", any folder) or by a bare clip name
  // ("bossVamp", then under movieClips/), keyed by the resource's name (the text after the last "/"), as a clip
  // object's MovieClipProp names it. Does nothing, and returns whether that clip is stored, when the name is already
  // recorded.
  static bool InitAnimation(std::string_view textAsset);

  static const MovieClips& getMovieClips() { return _movieClips; }
  // The stored clip, or nullptr (never loaded, or failed).
  static const MovieClipData* FindMovieClip(std::string_view name);
  // Names whose text has been read (or tried), in that order.
  static const std::vector<std::string>& loadedAnimations() { return _loadedAnimations; }
  // Forgets every clip and every recorded name. Pointers into the clips dangle afterwards: nothing in play calls it.
  static void ClearAnimations();

  // Indexes every sprite of pages "<nameAsset>-0" to "<nameAsset>-9", stopping at the first page that is missing
  // or holds no sprites; a later sprite of the same name replaces an earlier one. False when a page's index exists
  // but is broken (logged, naming the file; indexing stops there). A missing atlas is no error.
  static bool InitSpritesArray(std::string_view nameAsset);
  // The sprite called `name` in group `nameGroup`, or nullptr. The group found last is remembered, so runs of
  // look-ups in one group skip the group search; a group that is not there is not remembered.
  static engine::SpriteRef FindInSprites(std::string_view name, std::string_view nameGroup);
  static const SpriteGroups& groupedSprites() { return _groupedSprites; }
  // The group of a sprite name: up to the first "_"; the whole name when it has none.
  static std::string_view GetNameGroupSprite(std::string_view n);
  static bool CheckIfFastSprite(std::string_view pName);
  // Kept for the scene tools' call sites; the index is not cleared by it.
  static void ClearSprites() {}

  // Empties the whole store and the group cache: the engine's end calls it so the next engine starts clean.
  static void Reset();

 private:
  static bool LoadFromResource(const std::string& resourcePath, std::string_view name);
  // source: the file the text came from, named in the error; empty for a text given directly.
  static bool Add(std::string_view text, std::string_view name, std::string_view source);
  static bool IsRecorded(std::string_view name);

  static MovieClips _movieClips;
  static std::vector<std::string> _loadedAnimations;  // searched linearly: a few hundred names at most
  static SpriteGroups _groupedSprites;
  static std::string lastGroupName;
  static const SpriteGroup* lastGroup;  // a node of _groupedSprites (std::map keeps nodes in place), or unset
};

}  // namespace game
