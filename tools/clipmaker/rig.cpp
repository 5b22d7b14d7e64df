/*
 * Turns a clip's art folder into a Rig and a folder of atlas pages into an AtlasIndex, the two
 * inputs the rest of the tool builds on. ReadRig lists the folder's files, sorts each by its name
 * into the static sprite or a numbered part, opens a part's SVG for its rest position, and checks
 * the mix only once every file has been seen. ReadAtlas loads pages in number order into one map
 * keyed by sprite name, and Get later answers lookups from that map. A problem throws at once, so
 * a caller never receives a half-filled result.
 */
#include "tools/clipmaker/rig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/io/json_reader.h"

namespace clipmaker {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBloodSuffix = "_bloodPart";
constexpr std::string_view kStaticName = "staticMovieClip";
constexpr const char* kAtlasName = "atlasSD";
constexpr int kAtlasPages = 10;  // page digits 0..9

// The whole text must be the number: "1.5px" fails because parsing stops before the end.
// from_chars accepts "inf" and "nan", hence the finiteness test.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "x y" (or with a comma between), read the same way in every locale.
std::optional<std::pair<double, double>> ParsePair(std::string_view text) {
  std::vector<std::string_view> fields;
  // Whitespace and commas count alike as separators, and a run of them as one, so "0.5, -1" gives
  // the fields "0.5" and "-1". The fields are views into the caller's text, so nothing is copied.
  while (!text.empty()) {
    const auto start = text.find_first_not_of(" \t\r\n,");
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const auto end = text.find_first_of(" \t\r\n,");
    fields.push_back(text.substr(0, end));
    // The last field has no separator after it; remove_prefix must not be given npos, so the rest
    // of the text is dropped and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  if (fields.size() != 2) return std::nullopt;
  const auto x = ParseNumber(fields[0]);
  const auto y = ParseNumber(fields[1]);
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

// "12" -> 12; no sign, no leading zero (the part object is named "12" and the sprite C_12: a file C_012 would bind
// to neither), at most the largest 16-bit part number.
std::optional<int16_t> ParsePartNumber(std::string_view text) {
  // A lone "0" is a valid part number; the length test keeps it from being refused as a leading
  // zero.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing into the wider int lets 40000 be seen and refused here instead of wrapping in the cast
  // below.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}

// The returned node is only a handle into `doc`, so the caller owns the document and must keep it
// alive while using the node.
pugi::xml_node SvgRoot(const fs::path& file, pugi::xml_document& doc) {
  const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
  if (!parsed)
    throw Failure{file.string() + ": not a well-formed SVG: " + parsed.description() + " at byte " +
                  std::to_string(parsed.offset)};
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "svg") throw Failure{file.string() + ": the root element is not <svg>"};
  return root;
}

void ReadRest(RigPart& part) {
  pugi::xml_document doc;
  const pugi::xml_node root = SvgRoot(part.file, doc);
  const pugi::xml_attribute rest = root.attribute("data-rest");
  // Only a missing attribute stops here; an empty data-rest="" goes on and fails in ParsePair,
  // which finds no fields.
  if (!rest)
    throw Failure{part.file.string() +
                  ": no data-rest=\"x y\" on the root <svg>: a rig part needs its rest position (world units from "
                  "the clip's origin)"};
  const auto xy = ParsePair(rest.value());
  if (!xy)
    throw Failure{part.file.string() + ": data-rest \"" + rest.value() + "\" is not two finite numbers \"x y\""};
  part.restX = xy->first;
  part.restY = xy->second;
}

// Despite the name, `n` sets the length: ReadAtlas asks for 4 numbers in a rect and 2 in a pivot.
bool IsNumberPair(const nlohmann::ordered_json& j, std::size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  return std::all_of(j.begin(), j.end(), [](const nlohmann::ordered_json& v) { return v.is_number(); });
}

}  // namespace

// The pointer goes into `parts`, so adding to or sorting that vector invalidates it.
const RigPart* Rig::Find(int number) const {
  for (const RigPart& p : parts)
    if (p.number == number) return &p;
  return nullptr;
}

Rig ReadRig(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw Failure{folder.string() + ": no such art folder (a clip's art is content/art/clips/<clip>/)"};
  Rig rig;
  rig.folder = folder;
  rig.clip = folder.filename().string();
  if (rig.clip.empty()) rig.clip = folder.parent_path().filename().string();  // "monster1/"

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // directory order is the file system's, not ours
  const std::string prefix = rig.clip + "_";
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    // A name without the prefix yields an empty body, which the check below refuses; cutting at
    // the prefix length regardless could throw on a shorter name.
    const std::string_view body =
        std::string_view(name).substr(name.starts_with(prefix) ? prefix.size() : name.size());
    if (file.extension() != ".svg" || !name.starts_with(prefix) || body.empty())
      throw Failure{file.string() + ": not a sprite of clip \"" + rig.clip + "\": its folder holds " + prefix +
                    "N.svg, " + prefix + "N_bloodPart.svg or " + prefix + "staticMovieClip.svg only"};
    std::string_view stem = body;
    // The suffix is dropped only to identify the file: "monster1_7_bloodPart" becomes part 7,
    // while its sprite keeps the full name.
    if (stem.ends_with(kBloodSuffix)) stem.remove_suffix(kBloodSuffix.size());
    if (stem == kStaticName) {
      if (!rig.staticSprite.empty())
        throw Failure{file.string() + ": a second static sprite; " + rig.staticFile.string() + " is the clip's"};
      rig.isStatic = true;
      rig.staticSprite = name;
      rig.staticFile = file;
      // A static sprite needs no data-rest, so its SVG is not opened.
      continue;
    }
    const auto number = ParsePartNumber(stem);
    if (!number)
      throw Failure{file.string() + ": \"" + std::string(stem) +
                    "\" is not a part number (0 to 32767, no leading zeros) nor staticMovieClip"};
    // Two files can share a number when one carries the suffix, as C_7.svg and C_7_bloodPart.svg
    // do.
    if (const RigPart* twin = rig.Find(*number))
      throw Failure{file.string() + ": part " + std::to_string(*number) + " is also drawn by " + twin->file.string()};
    RigPart part;
    part.number = *number;
    part.sprite = name;
    part.file = file;
    ReadRest(part);
    rig.parts.push_back(std::move(part));
  }
  // This has to wait for the end of the loop, since the static sprite may come before or after the
  // parts.
  if (rig.isStatic && !rig.parts.empty())
    throw Failure{rig.staticFile.string() + ": a static clip's folder holds its one sprite only, but " +
                  rig.parts.front().file.string() + " is a rig part"};
  if (!rig.isStatic && rig.parts.empty())
    throw Failure{folder.string() + ": no sprites (" + prefix + "N.svg or " + prefix + "staticMovieClip.svg)"};
  // The files were sorted as text, which puts C_10 before C_2; this restores numeric order.
  // Numbers are unique by now, so the result is the same on each run.
  std::sort(rig.parts.begin(), rig.parts.end(),
            [](const RigPart& a, const RigPart& b) { return a.number < b.number; });
  return rig;
}

// The reference points into `sprites` and is good only as long as the index lives and keeps that
// entry.
const AtlasSprite& AtlasIndex::Get(const std::string& name, const fs::path& wantedBy) const {
  const auto it = sprites.find(name);
  if (it != sprites.end()) return it->second;
  const auto page = [&](int n) {
    return (folder / (std::string(kAtlasName) + "-" + std::to_string(n) + ".json")).string();
  };
  // `pages` is a count while page names start at 0, so 3 pages read as atlasSD-0.json to
  // atlasSD-2.json.
  const std::string searched = pages == 0   ? page(0) + ", which does not exist"
                               : pages == 1 ? page(0)
                                            : page(0) + " to " + page(pages - 1);
  throw Failure{wantedBy.string() + ": sprite \"" + name + "\" is not in the atlas (searched " + searched + ")"};
}

AtlasIndex ReadAtlas(const fs::path& folder) {
  AtlasIndex index;
  index.folder = folder;
  for (int page = 0; page < kAtlasPages; ++page) {
    const fs::path file = folder / (std::string(kAtlasName) + "-" + std::to_string(page) + ".json");
    std::error_code ec;
    // With pages 0 and 2 present but not 1, only page 0 is read. No pages at all is no error here:
    // the index stays empty and the first Get fails.
    if (!fs::is_regular_file(file, ec)) break;  // the game stops at the first missing page too
    const nlohmann::ordered_json doc = engine::ReadJsonFile<nlohmann::ordered_json>(file, file.string());
    const engine::OrderedJsonReader j(doc, file.string());
    j.ExpectObject(R"({"texture": ..., "sprites": [...]})");
    const std::string texture = j.Field("texture").String();
    for (const engine::OrderedJsonReader& s : j.Field("sprites").Items()) {
      const auto& v = s.json();
      // The order of the tests matters: operator[] on a const object requires the key to exist, so
      // each contains comes before its access.
      if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("rect") ||
          !IsNumberPair(v["rect"], 4) || !v.contains("pivot") || !IsNumberPair(v["pivot"], 2))
        s.FailValue(R"(is not {"name", "rect": [x, y, w, h], "pivot": [px, py]})");
      // A later sprite of the same name replaces an earlier one, as the game's atlas index does.
      index.sprites[v["name"].get<std::string>()] = AtlasSprite{texture, v["rect"], v["pivot"]};
    }
    index.pages = page + 1;
  }
  return index;
}

}  // namespace clipmaker
