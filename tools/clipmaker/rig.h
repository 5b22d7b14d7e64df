#pragma once
// What the art says about one clip: its folder content/art/clips/<C>/ holds either the parts of an animated rig,
// C_N.svg or C_N_bloodPart.svg, each root <svg> carrying data-rest="x y" (where the part's pivot sits in the rest
// pose, world units from the clip's origin, y up), or the one sprite of a static clip, C_staticMovieClip.svg
// (optionally _bloodPart). Anything else in the folder is a mistake and is reported, never skipped: a stray file is
// usually a part misnamed, and a skipped part would only show up as a hole in the monster.
//
// Also the atlas index the packer wrote (atlasSD-0.json ... up to the first missing page, as the game reads it), so
// that every sprite the rig names is looked up where the game will look it up. This unit reads; it never writes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace clipmaker {

// Every problem the tool finds ends the run with this message, or with the ContentError of a JSON file it reads:
// the file, the place in it and what is wrong.
struct Failure {
  std::string message;
};

struct RigPart {
  int16_t number = 0;
  std::string sprite;  // C_N or C_N_bloodPart
  std::filesystem::path file;
  double restX = 0, restY = 0;
};

struct Rig {
  std::string clip;  // the folder's name
  std::filesystem::path folder;
  bool isStatic = false;
  std::string staticSprite;          // isStatic: C_staticMovieClip or C_staticMovieClip_bloodPart
  std::filesystem::path staticFile;  // isStatic
  std::vector<RigPart> parts;        // animated: by part number

  const RigPart* Find(int number) const;
};

// Reads the clip folder; throws Failure naming the file.
Rig ReadRig(const std::filesystem::path& folder);

struct AtlasSprite {
  std::string texture;           // the page's texture as the index names it, "atlas/atlasSD-0.png"
  nlohmann::ordered_json rect;   // [x, y, w, h], as the index holds it
  nlohmann::ordered_json pivot;  // [px, py]
};

struct AtlasIndex {
  std::filesystem::path folder;
  int pages = 0;
  std::map<std::string, AtlasSprite> sprites;

  // The sprite of that name, or a Failure naming `wantedBy` (the art file that needs it) and the pages searched.
  const AtlasSprite& Get(const std::string& name, const std::filesystem::path& wantedBy) const;
};

// Pages atlasSD-0.json, atlasSD-1.json, ... of `folder` up to the first missing one; throws ContentError naming a
// page that cannot be read.
AtlasIndex ReadAtlas(const std::filesystem::path& folder);

}  // namespace clipmaker
