// grumblenook-clipmaker: makes one clip's clip text and rig template from its art and its keyframe description.
//
//   grumblenook-clipmaker [--description FILE] [--atlas DIR] [--project FILE] CLIP_ART_DIR GENERATED_DIR
//
// CLIP_ART_DIR is content/art/clips/<C>; the clip is named after it. With a description (content/clips/<C>.json,
// format in description.h) an animated clip gets GENERATED_DIR/movieClips/<C>.txt, the text resource
// "movieClips/<C>" the game's clip store reads; without one it gets none, and a text left by an earlier run is
// removed, since the store would otherwise still find it. Every clip gets GENERATED_DIR/templates/clips/<C>.json
// (rig_template.h), the template "clips/<C>". The atlas index is read from --atlas (default GENERATED_DIR/atlas);
// --project is content/project.json, whose sorting layers a description may name besides the clip layers.
//
// The text is read back with the game's own parser before anything is written, so a text this tool writes is one
// the game loads. Any problem names the file and the place on stderr and exits 1 without writing anything.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/io/json_reader.h"
#include "game/clips/clip_text.h"
#include "tools/clipmaker/bake.h"
#include "tools/clipmaker/description.h"
#include "tools/clipmaker/rig.h"
#include "tools/clipmaker/rig_template.h"

namespace {

namespace fs = std::filesystem;
using clipmaker::Failure;

std::vector<std::string> ProjectLayers(const fs::path& project) {
  const nlohmann::json doc = engine::ReadJsonFile(project, project.string());
  const engine::JsonReader root(doc, project.string());
  std::vector<std::string> layers;
  if (const auto list = root.Find("sortingLayers")) {
    for (const engine::JsonReader& layer : list->Items())
      layers.push_back(layer.String());
  }
  return layers;
}

// The parser must read back exactly what was baked; a difference is this tool's bug, caught before the game sees it.
void CheckReadsBack(const std::string& text, const std::vector<clipmaker::BakedSequence>& baked,
                    const std::string& clip) {
  std::string error;
  const auto parsed = game::ParseClipText(text, clip, &error);
  if (!parsed) throw Failure{"clip text of \"" + clip + "\" does not parse: " + error};
  const auto wrong = [&](const std::string& where) {
    return Failure{"clip text of \"" + clip + "\" reads back differently at " + where};
  };
  if (parsed->_sequences.size() != baked.size()) throw wrong("its sequence count (a name used twice?)");
  for (const auto& s : baked) {
    const auto it = parsed->_sequences.find(s.name);
    if (it == parsed->_sequences.end() || it->second._frames.size() != s.frames.size()) throw wrong(s.name);
    for (std::size_t f = 0; f < s.frames.size(); ++f) {
      const auto& parts = it->second._frames[f]._parts;
      if (parts.size() != s.frames[f].size()) throw wrong(s.name + " frame " + std::to_string(f));
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& a = parts[i];
        const auto& b = s.frames[f][i];
        const bool same =
            a._name == b.number && a._s == b.keep &&
            (b.keep || (std::fabs(a._x - b.x) < 1e-4 && std::fabs(a._y - b.y) < 1e-4 && a._rotation == b.rotation &&
                        std::fabs(a._alpha - b.alpha) < 1e-3 && std::fabs(a._scaleX - b.scaleX) < 1e-4 &&
                        std::fabs(a._scaleY - b.scaleY) < 1e-4));
        if (!same) throw wrong(s.name + " frame " + std::to_string(f) + " part " + std::to_string(b.number));
      }
    }
  }
}

// Written beside the target and renamed over it, so that an interrupted build never leaves half a file for the
// game to trip over.
void WriteFile(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) throw Failure{file.parent_path().string() + ": cannot make the folder: " + ec.message()};
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw Failure{temporary.string() + ": cannot write"};
  }
  fs::rename(temporary, file, ec);
  if (ec) throw Failure{file.string() + ": cannot write: " + ec.message()};
}

int Run(int argc, char** argv) {
  std::optional<fs::path> description, atlasDir, project;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--description" && i + 1 < argc)
      description = argv[++i];
    else if (arg == "--atlas" && i + 1 < argc)
      atlasDir = argv[++i];
    else if (arg == "--project" && i + 1 < argc)
      project = argv[++i];
    else
      paths.push_back(arg);
  }
  if (paths.size() != 2 || paths[0].starts_with("--")) {
    std::fprintf(stderr, "usage: %s [--description FILE] [--atlas DIR] [--project FILE] CLIP_ART_DIR GENERATED_DIR\n",
                 argv[0]);
    return 2;
  }
  const fs::path generated = paths[1];
  const clipmaker::Rig rig = clipmaker::ReadRig(paths[0]);
  const std::vector<std::string> layers = project ? ProjectLayers(*project) : std::vector<std::string>{};
  const clipmaker::Description d =
      description ? clipmaker::ReadDescription(*description, rig, layers) : clipmaker::RestDescription(rig);
  const clipmaker::AtlasIndex atlas = clipmaker::ReadAtlas(atlasDir ? *atlasDir : generated / "atlas");

  const bool withText = description && !rig.isStatic;
  std::string text;
  if (withText) {
    const auto baked = clipmaker::Bake(d, rig);
    text = clipmaker::ClipText(baked);
    CheckReadsBack(text, baked, rig.clip);
  }
  const std::string rigTemplate = clipmaker::RigTemplate(rig, d, atlas, withText);

  const fs::path textFile = generated / "movieClips" / (rig.clip + ".txt");
  if (withText) {
    WriteFile(textFile, text);
  } else {
    std::error_code ec;
    fs::remove(textFile, ec);
  }
  WriteFile(generated / "templates" / "clips" / (rig.clip + ".json"), rigTemplate);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Failure& f) {
    std::fprintf(stderr, "%s\n", f.message.c_str());
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grumblenook-clipmaker: %s\n", e.what());
  }
  return 1;
}
