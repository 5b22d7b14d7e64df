/*
 * Reads and builds the game's content and turns what fails into lines in problems_, which Run
 * returns. Files found by FilesUnder and scenes from the build list go to the engine's own
 * loaders, whose ContentError is caught per file, so one bad file does not hide the next. Built
 * objects are walked for clip and decor faults, then destroyed. The later checks read scenes and
 * templates again as plain JSON to look at the names in them, and skip a file that does not parse.
 */
#include "game/content/content_checker.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/anim/animation_controller.h"
#include "engine/anim/cut_scene.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/json_reader.h"
#include "engine/io/resources.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/base_actor.h"
#include "game/clips/clip_text.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/static_movie_clip.h"
#include "game/decor/decor_animation_controller.h"
#include "game/decor/rag_animator_script.h"
#include "game/decor/rag_controller.h"
#include "game/shell/init_game.h"

namespace fs = std::filesystem;

namespace game {

namespace {

// A scene or template read again to look through its values; one that does not read is reported where it is read as
// a scene or a template, once.
std::optional<nlohmann::json> JsonForASecondLook(const fs::path& file) {
  try {
    return engine::ReadJsonFile(file, file.string());
  } catch (const engine::ContentError&) {
    return std::nullopt;
  }
}

// The sequences the game plays on each clip, with the frames a frame action needs (an action at frame k needs k + 1
// frames, or it never fires). A clip whose rig does not exist yet is not asked for.
struct ClipNeed {
  const char* clip;
  const char* sequence;
  int frames;
  const char* why;
};
constexpr const char* kMonsterSequences[] = {"first", "parts",   "scare",   "death", "idle",
                                             "wink",  "action1", "action2", "laugh", "jump"};
// Filled at program start: the fixed rows first, then one row for each pairing of three monsters
// with ten sequences, 30 in all. CheckRigs compares a clip's name with these rows exactly, so a
// new clip with timed actions has its frames checked only once it has a row here.
const std::vector<ClipNeed> kClipNeeds = [] {
  std::vector<ClipNeed> needs = {
      {"cannonBaza", "first", 1, "the cannon at rest"},
      {"cannonBaza", "otkat", 4, "the recoil launches the ball at frame 3"},
      {"cannonBaza", "deformat", 1, "the cannon's squash"},
      {"cannonBaza", "noBombs", 1, "the cannon out of bombs"},
      {"cannonBaza", "deformatNoBombs", 1, "the squash out of bombs"},
      {"cannonDulo", "onlyOneAnimation", 1, "the barrel's shot"},
      {"cannonDulo", "noBombs", 1, "the barrel out of bombs"},
      {"cannonBall", "first", 1, "a ball at rest"},
      {"cannonBall", "start", 1, "the burning fuse"},
      {"explosion", "onlyOneAnimation", 6, "the blast takes effect at frame 5"},
      {"tutorialHand", "first", 1, "the hand at rest"},
      {"tutorialHand", "wholeHandFrame", 1, "the hand shown whole"},
      {"tutorialHand", "touch", 1, "the hand's tap"},
      {"flyingThing", "onlyOneAnimation", 1, "a flying thing's flight"},
      {"blob", "stand", 1, "a blob's idle wobble"},
      {"blob", "signal", 1, "a blob's idle signal"},
      {"blob", "burst_start", 6, "the burst pushes at frame 5"},
  };
  for (const char* monster : {"monster1", "monster2", "monster3"}) {
    for (const char* sequence : kMonsterSequences)
      needs.push_back({monster, sequence, 1, "a monster plays it"});
  }
  return needs;
}();

// "Root/Child/Leaf" of an object in the file it was built from.
std::string ObjectPath(const engine::SceneObject& object) {
  std::string path = object.name();
  // Parents are put in front one at a time: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
  for (const engine::SceneObject* p = object.parent(); p; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// The resource path of a content file: its path below the content folder without the extension.
std::string ResourcePath(const std::string& contentPath) {
  return fs::path(contentPath).replace_extension().generic_string();
}

}  // namespace

std::vector<std::string> ContentChecker::Run() {
  // Clearing keeps a second Run from repeating the first one's lines. rigSequences_ is kept, so a
  // checker holds a clip's sequences as it first read them.
  problems_.clear();
  CheckScenes();
  CheckTemplates();
  CheckAnimations();
  CheckCutScenes();
  CheckLanguages();
  CheckCredits();
  CheckMixer();
  CheckPictureSources();
  CheckAtlasPlaces();
  CheckRigs();
  return problems_;
}

std::vector<std::string> ContentChecker::FilesUnder(const std::string& folder, const std::string& extension) const {
  // The content folder first, then what the build made from it (clip rigs, say); a path in both counts once.
  std::vector<fs::path> roots = {engine_.resources().contentRoot()};
  if (engine_.resources().generatedRoot()) roots.push_back(*engine_.resources().generatedRoot());
  std::vector<std::string> files;
  for (const fs::path& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == extension) {
        // The path is taken relative to its root, so a file present in both roots gives the same
        // string twice and collapses below.
        files.push_back(entry.path().lexically_relative(root).generic_string());
      }
    }
  }
  // unique removes only equal neighbours, so the sort has to come first. It also makes the order
  // of the problems independent of how the file system lists a folder.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

fs::path ContentChecker::Locate(const std::string& file) const {
  const fs::path inContent = engine_.resources().contentRoot() / file;
  std::error_code ec;
  // With no generated root, a path found nowhere still comes back as the content path, so a
  // returned path is no proof that the file exists.
  if (fs::exists(inContent, ec) || !engine_.resources().generatedRoot()) return inContent;
  return *engine_.resources().generatedRoot() / file;
}

void ContentChecker::CheckScenes() {
  for (const auto& scene : engine_.scenes().buildScenes()) {
    try {
      engine_.loader().CheckScene(scene.file);
      std::vector<engine::SceneObject*> tops = engine_.loader().BuildScene(scene.file);
      // ObjectPath walks the parent links, so the objects must stay whole while they are checked;
      // the tops are destroyed only after both checks have gone through the scene.
      for (engine::SceneObject* top : tops) {
        CheckClipRigs(scene.file, *top);
        CheckDecorSequences(scene.file, *top);
      }
      for (engine::SceneObject* top : tops)
        engine_.world().Destroy(*top);
      engine_.world().FlushDestroyed();
    } catch (const engine::ContentError& e) {
      Problem(e.what());
    }
  }
}

// A clip object finds the rig it plays by name: an instance renamed so that its rig's name no longer occurs in its
// own ("ledge (1)" for a rig named "beam") would show nothing or an unbound sprite.
void ContentChecker::CheckClipRigs(const std::string& file, const engine::SceneObject& object) {
  const bool isClip = object.GetComponent<MovieClipBase>() || object.GetComponent<StaticMovieClip>();
  if (isClip && !BaseActor::FindMainChild(object)) {
    Problem(file + ": object '" + ObjectPath(object) +
            "': a clip object needs a child whose name occurs in its own (its rig)");
  }
  for (const engine::SceneObject* child : object.children())
    CheckClipRigs(file, *child);
}

const std::set<std::string>* ContentChecker::SequencesOfRig(const engine::SceneObject& clipObject) {
  const engine::SceneObject* rig = BaseActor::FindMainChild(clipObject);
  if (!rig) return nullptr;  // reported by CheckClipRigs
  // An entry has two states: an empty optional means the clip was looked up and has no usable
  // text, a set holds its sequence names. try_emplace creates the empty state, so the text is
  // loaded and parsed once for a rig name, even when that fails, however many objects share the
  // rig.
  auto [at, added] = rigSequences_.try_emplace(rig->name());
  if (added) {
    // A clip without a text, or a broken one, is reported with the rigs; it has no sequences to check against.
    if (const auto text = engine_.resources().LoadText("movieClips/" + rig->name())) {
      if (const std::optional<MovieClipData> data = ParseClipText(*text, rig->name(), nullptr)) {
        std::set<std::string> names;
        for (const auto& [name, sequence] : data->_sequences)
          names.insert(name);
        at->second = std::move(names);
      }
    }
  }
  // The pointer leads into a std::map node, which later insertions do not move, so it stays valid
  // while other rigs are added.
  return at->second ? &*at->second : nullptr;
}

// A decor prop plays the sequences it names on its own rig, and a rag group plays its own on every rag. A name the
// clip lacks plays nothing at all, and a rag group whose gust never starts waits for its end for ever.
void ContentChecker::CheckDecorSequences(const std::string& file, const engine::SceneObject& object) {
  auto check = [&](const engine::SceneObject& prop, const std::vector<std::string>& names) {
    const std::set<std::string>* sequences = SequencesOfRig(prop);
    // A non-null set also proves that the prop has a main child, which the message below
    // dereferences.
    if (!sequences) return;
    for (const std::string& name : names) {
      if (!sequences->contains(name)) {
        Problem(file + ": object '" + ObjectPath(prop) + "': the decor plays the sequence \"" + name +
                "\", which its clip \"" + BaseActor::FindMainChild(prop)->name() + "\" does not have");
      }
    }
  };
  if (const auto* decor = object.GetComponent<DecorAnimationController>()) {
    // These branches follow what DecorAnimationController plays. Without infinite it picks at
    // random among animationNames, so each name must exist. With infinite it plays one sequence:
    // the first name when the flag is set and the list is not empty, otherwise kInfiniteSequence.
    // A change to its choice has to be made here too.
    if (!decor->infinite) {
      check(object, decor->animationNames);
    } else if (decor->useForInfiniteFirstSpecifiedAnimation && !decor->animationNames.empty()) {
      check(object, {decor->animationNames.front()});
    } else {
      check(object, {std::string(DecorAnimationController::kInfiniteSequence)});
    }
  }
  if (const auto* group = object.GetComponent<RagAnimatorScript>()) {
    // Only direct children with a RagController count as rags. Each is checked against its own
    // rig, so one missing name can give several lines for a group.
    for (const engine::SceneObject* child : object.children()) {
      if (child->GetComponent<RagController>()) check(*child, group->animationNames);
    }
  }
  for (const engine::SceneObject* child : object.children())
    CheckDecorSequences(file, *child);
}

void ContentChecker::CheckTemplates() {
  for (const std::string& file : FilesUnder("templates", ".json")) {
    // BuildTemplate takes the name below the templates folder, so "templates/clips/beam.json"
    // becomes "clips/beam".
    const std::string name = fs::path(file).lexically_relative("templates").replace_extension().generic_string();
    try {
      engine::SceneObject& root = engine_.loader().BuildTemplate(name);
      CheckDecorSequences(file, root);
      engine_.world().Destroy(root);
      engine_.world().FlushDestroyed();
    } catch (const engine::ContentError& e) {
      Problem(e.what());
    }
  }
}

void ContentChecker::CheckAnimations() {
  for (const std::string& file : FilesUnder("animations", ".json")) {
    try {
      engine::AnimationLibrary::Of(engine_).Load(ResourcePath(file));
    } catch (const engine::ContentError& e) {
      Problem(e.what());
    }
  }
}

void ContentChecker::CheckCutScenes() {
  for (const std::string& file : FilesUnder("cutscenes", ".json")) {
    try {
      engine::CutSceneLibrary::Of(engine_).Load(ResourcePath(file));
    } catch (const engine::ContentError& e) {
      Problem(e.what());
    }
  }
}

void ContentChecker::CheckLanguages() {
  const std::vector<std::string> files = FilesUnder("localization", ".xml");
  // The comparison is with the exact path, so the file name needs its capital E. A missing English
  // file adds a line without stopping, and the other languages are still checked.
  if (std::find(files.begin(), files.end(), "localization/English.xml") == files.end()) {
    Problem("localization/English.xml: missing (every other language falls back to it)");
  }
  for (const std::string& file : files) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file((engine_.resources().contentRoot() / file).c_str());
    if (!parsed) {
      Problem(file + ": not valid XML (" + parsed.description() + " at offset " + std::to_string(parsed.offset) +
              ")");
      continue;
    }
    const pugi::xml_node root = doc.child("localization");
    if (!root) {
      Problem(file + ": the root element must be <localization>");
      continue;
    }
    int index = 0;
    for (const pugi::xml_node loc : root.children("loc")) {
      // The index counts loc elements from 0, including those without a name, so an unnamed one
      // can still be found: the third is "loc 2".
      const std::string where = file + ": loc " + std::to_string(index++);
      const std::string name = loc.attribute("name").value();
      if (name.empty()) Problem(where + ": no \"name\"");
      // Only the presence of the attribute is asked for; one that is there but empty passes.
      if (!loc.attribute("text")) Problem(where + (name.empty() ? "" : " \"" + name + "\"") + ": no \"text\"");
      if (const pugi::xml_attribute space = loc.attribute("lineSpace")) {
        const std::string value = space.value();
        char* end = nullptr;
        // strtod leaves end at the first character it did not use, so "1.5" ends at the terminator
        // and passes, while "1.5x" stops at the x. An empty value would also end at the
        // terminator, and a locale with a decimal comma would let strtod take "1,5"; the two other
        // tests catch these.
        std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || value.find(',') != std::string::npos) {
          Problem(where + " \"" + name + "\": \"lineSpace\" is not a number written with a point: \"" + value + "\"");
        }
      }
    }
  }
}

void ContentChecker::CheckCredits() {
  const auto text = engine_.resources().LoadText("infoText");
  if (!text) {
    Problem("infoText.xml: missing (the credits page would be empty)");
    return;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_string(text->c_str());
  if (!parsed) {
    Problem("infoText.xml: not valid XML (" + std::string(parsed.description()) + " at offset " +
            std::to_string(parsed.offset) + ")");
  }
}

void ContentChecker::CheckMixer() {
  const auto file = engine_.resources().Find("audio/mixer");
  if (!file) {
    Problem("audio/mixer.json: missing (every sound would play at full level)");
    return;
  }
  engine::AudioMixer mixer;
  try {
    mixer = engine::AudioMixer::Load(*file);
  } catch (const engine::ContentError& e) {
    Problem(e.what());
    return;
  }
  // The snapshots the root object switches between, as the boot scene names them.
  const auto& scenes = engine_.scenes().buildScenes();
  // The first scene of the build list is taken as the boot scene; without a list there are no
  // snapshot names to compare.
  if (scenes.empty()) return;
  std::vector<engine::SceneObject*> tops;
  try {
    // CheckScenes has already built and destroyed this scene, so it is built again to read the
    // names its root object was given.
    tops = engine_.loader().BuildScene(scenes.front().file);
  } catch (const engine::ContentError&) {
    return;  // already reported with the scenes
  }
  for (engine::SceneObject* top : tops) {
    const InitGame* root = top->GetComponent<InitGame>();
    if (!root) continue;
    for (const std::string& name : root->SnapshotNames()) {
      if (!mixer.FindSnapshot(name)) {
        Problem("audio/mixer.json: no snapshot \"" + name + "\" (the boot scene's root switches to it)");
      }
    }
  }
  for (engine::SceneObject* top : tops)
    engine_.world().Destroy(*top);
  engine_.world().FlushDestroyed();
}

void ContentChecker::CheckPictureSources() {
  const fs::path root = engine_.resources().contentRoot();
  std::vector<std::string> files = FilesUnder("scenes", ".json");
  const std::vector<std::string> templates = FilesUnder("templates", ".json");
  files.insert(files.end(), templates.begin(), templates.end());
  for (const std::string& file : files) {
    const std::optional<nlohmann::json> json = JsonForASecondLook(Locate(file));
    if (!json) continue;  // reported with the scenes and templates
    std::vector<std::string> missing;
    // A std::function, because a lambda held in auto cannot call itself by name. It goes through
    // values at any depth, whatever their key, so a picture is found under whichever property
    // names it. Object keys themselves are not visited.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_string()) {
        const std::string& path = j.get_ref<const std::string&>();
        if (path.starts_with("art/") && path.ends_with(".png")) {
          const fs::path png = root / path;
          const fs::path svg = fs::path(png).replace_extension(".svg");
          std::error_code ec;
          // One source is enough: "art/box.png" is satisfied by art/box.png or by art/box.svg. The
          // search in missing keeps a picture used many times in a file to one line.
          if (!fs::exists(png, ec) && !fs::exists(svg, ec) &&
              std::find(missing.begin(), missing.end(), path) == missing.end()) {
            missing.push_back(path);
          }
        }
      } else if (j.is_structured()) {
        for (const auto& item : j)
          walk(item);
      }
    };
    walk(*json);
    for (const std::string& path : missing) {
      Problem(file + ": the picture \"" + path + "\" has no source in the content folder (" +
              fs::path(path).replace_extension(".svg").generic_string() + " or the PNG itself)");
    }
  }
}

void ContentChecker::CheckAtlasPlaces() {
  const fs::path root = engine_.resources().contentRoot();
  std::vector<std::string> files = FilesUnder("scenes", ".json");
  const std::vector<std::string> templates = FilesUnder("templates", ".json");
  files.insert(files.end(), templates.begin(), templates.end());
  for (const std::string& file : files) {
    std::error_code ec;
    if (!fs::exists(root / file, ec)) continue;  // made by the build, with the atlas it was made from
    const std::optional<nlohmann::json> json = JsonForASecondLook(root / file);
    if (!json) continue;  // reported with the scenes and templates
    std::set<std::string> named;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_object()) {
        // An object counts as an atlas sprite when its "texture" is a string that starts with
        // "atlas/". It is listed by its own name, or by the texture path when it has no string
        // name. The set gives one line for a sprite however often the file places it, in sorted
        // order.
        const auto texture = j.find("texture");
        if (texture != j.end() && texture->is_string() && texture->get<std::string>().starts_with("atlas/")) {
          const auto name = j.find("name");
          named.insert(name != j.end() && name->is_string() ? name->get<std::string>() : texture->get<std::string>());
        }
      }
      // A separate if rather than an else, so that values nested inside an object that was just
      // examined are visited too.
      if (j.is_structured()) {
        for (const auto& item : j)
          walk(item);
      }
    };
    walk(*json);
    for (const std::string& sprite : named) {
      // The clip is the part before the first underscore: "cannonBaza_0" gives "cannonBaza".
      // Without an underscore find returns npos and the whole name is kept.
      const std::string clip = sprite.substr(0, sprite.find('_'));
      Problem(file + ": the atlas sprite \"" + sprite +
              "\" is named by its place on an atlas page, which moves whenever the atlas is packed again; use the "
              "template clips/" +
              clip + ", which the build remakes with every atlas");
    }
  }
}

void ContentChecker::CheckRigs() {
  const fs::path root = engine_.resources().contentRoot();
  std::set<std::string> artSprites;  // the names the atlas can hold: every SVG below art/clips
  std::error_code ec;
  // Given an error code, the iterator for a folder that cannot be opened equals the end, so the
  // set stays empty and the named atlas sprites are then reported as having no source. Only the
  // file's stem is kept: which folder below art/clips holds it does not matter.
  for (const auto& entry : fs::recursive_directory_iterator(root / "art/clips", ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".svg")
      artSprites.insert(entry.path().stem().string());
  }
  for (const std::string& file : FilesUnder("templates", ".json")) {
    const std::optional<nlohmann::json> json = JsonForASecondLook(Locate(file));
    if (!json) continue;  // reported with the templates
    std::set<std::string> reported;
    std::vector<std::string> clips;  // names of the objects that carry a clip player
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_object()) {
        const auto texture = j.find("texture");
        const auto name = j.find("name");
        if (texture != j.end() && texture->is_string() && texture->get<std::string>().starts_with("atlas/") &&
            name != j.end() && name->is_string()) {
          const std::string sprite = name->get<std::string>();
          // insert gives false in second for a name already reported, so a sprite used in several
          // places gives one line per template.
          if (!artSprites.contains(sprite) && reported.insert(sprite).second) {
            Problem(file + ": the sprite \"" + sprite + "\" has no source in the content folder (art/clips/.../" +
                    sprite + ".svg)");
          }
        }
        const auto components = j.find("components");
        if (components != j.end() && components->is_array() && name != j.end() && name->is_string()) {
          for (const auto& c : *components) {
            // is_object comes first because value() throws on anything that is not an object. The
            // name of the object that carries the player is taken as the clip's name, by which its
            // text and its rows in kClipNeeds are found.
            if (c.is_object() && c.value("type", "") == "AnimationMovieClipController") {
              clips.push_back(name->get<std::string>());
            }
          }
        }
      }
      if (j.is_structured()) {
        for (const auto& item : j)
          walk(item);
      }
    };
    walk(*json);
    for (const std::string& clip : clips) {
      const std::string resource = "movieClips/" + clip;
      const auto text = engine_.resources().LoadText(resource);
      if (!text) {
        Problem(file + ": the clip \"" + clip + "\" has no clip text (" + resource + ")");
        continue;
      }
      std::string error;
      const std::optional<MovieClipData> data = ParseClipText(*text, clip, &error);
      if (!data) {
        Problem(resource + ": " + error);
        continue;
      }
      for (const ClipNeed& need : kClipNeeds) {
        // A clip with no row in the table only has to have a text that parses.
        if (clip != need.clip) continue;
        const auto sequence = data->_sequences.find(need.sequence);
        if (sequence == data->_sequences.end()) {
          Problem(resource + ": no sequence \"" + need.sequence + "\" (" + need.why + ")");
        } else if (static_cast<int>(sequence->second._frames.size()) < need.frames) {
          // Frames count from 0: "otkat" with 3 frames ends at frame 2, so the launch at frame 3
          // would never come, and 4 are needed.
          Problem(resource + ": sequence \"" + need.sequence + "\" has " +
                  std::to_string(sequence->second._frames.size()) + " frames, needs " + std::to_string(need.frames) +
                  " (" + need.why + ")");
        }
      }
    }
  }
}

}  // namespace game
