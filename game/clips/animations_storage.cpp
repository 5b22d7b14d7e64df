/*
 * Turns clip texts into stored clip data, and atlas pages into sprites indexed by group. Loads by
 * name or path check the record of tried names first, then pass through LoadFromResource to Add,
 * the one place that parses a text and stores its clip; a text given directly enters at Add.
 * Success and failure both record the name, so a recorded name with no entry in _movieClips marks
 * a failed load. The sprite index is separate from the clips, and FindInSprites keeps a pointer
 * into it that must be dropped whenever the index is emptied.
 */
#include "game/clips/animations_storage.h"

#include <algorithm>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "game/clips/clip_text.h"
#include "game/clips/sprite_atlas.h"

namespace game {

AnimationsStorage::MovieClips AnimationsStorage::_movieClips;
std::vector<std::string> AnimationsStorage::_loadedAnimations;
AnimationsStorage::SpriteGroups AnimationsStorage::_groupedSprites;
std::string AnimationsStorage::lastGroupName;
const AnimationsStorage::SpriteGroup* AnimationsStorage::lastGroup = nullptr;

namespace {

std::string SearchedFolders(const engine::Resources& resources) {
  std::string s = resources.contentRoot().string();
  if (resources.generatedRoot()) s += " or " + resources.generatedRoot()->string();
  return s;
}

}  // namespace

bool AnimationsStorage::IsRecorded(std::string_view name) {
  return std::find(_loadedAnimations.begin(), _loadedAnimations.end(), name) != _loadedAnimations.end();
}

const MovieClipData* AnimationsStorage::FindMovieClip(std::string_view name) {
  auto it = _movieClips.find(name);
  return it == _movieClips.end() ? nullptr : &it->second;
}

bool AnimationsStorage::InitAnimations(std::string_view nameAsset) {
  if (IsRecorded(nameAsset)) return FindMovieClip(nameAsset) != nullptr;
  return LoadFromResource(std::string(kMovieClipsFolder) + std::string(nameAsset), nameAsset);
}

bool AnimationsStorage::InitAnimation(std::string_view textAsset) {
  // For "movieClips/bossVamp" the slash is at index 10 and the key becomes "bossVamp", the same
  // key a bare name gives. Two paths with the same last part therefore share one record, and the
  // second is answered from the first without reading anything.
  const size_t slash = textAsset.find_last_of('/');
  if (slash == std::string_view::npos) return InitAnimations(textAsset);
  const std::string_view name = textAsset.substr(slash + 1);
  if (IsRecorded(name)) return FindMovieClip(name) != nullptr;
  return LoadFromResource(std::string(textAsset), name);
}

bool AnimationsStorage::LoadFromResource(const std::string& resourcePath, std::string_view name) {
  // This failure is not recorded, so the same clip can still be loaded once an engine exists.
  if (!engine::Engine::exists()) {
    engine::log::Error("clip \"{}\": no engine runs, so there are no resources to read \"{}\" from", name,
                       resourcePath);
    return false;
  }
  const engine::Resources& resources = engine::Engine::Current().resources();
  const std::optional<std::filesystem::path> file = resources.Find(resourcePath);
  // The path and the text are kept apart so that the error below can tell a resource that was not
  // found from a file that was found but could not be read.
  std::optional<std::string> text = file ? resources.LoadText(resourcePath) : std::nullopt;
  if (!text) {
    // Recorded all the same: the content does not change during a run, and every pooled object of the clip would
    // otherwise log the same line again.
    _loadedAnimations.emplace_back(name);
    if (file)
      engine::log::Error("clip \"{}\": cannot read its text {}", name, file->string());
    else
      engine::log::Error("clip \"{}\": no text resource \"{}\" in {}", name, resourcePath,
                         SearchedFolders(resources));
    return false;
  }
  // The text goes when this returns: only the parsed data is kept.
  return Add(*text, name, file->string());
}

bool AnimationsStorage::InitAnimationFromString(std::string_view animationString, std::string_view nameMovieClip) {
  return Add(animationString, nameMovieClip, {});
}

bool AnimationsStorage::Add(std::string_view text, std::string_view name, std::string_view source) {
  // The loads by name and path have already ruled this out, so in practice it refuses a repeated
  // name given to InitAnimationFromString.
  if (IsRecorded(name)) {
    engine::log::Error("clip \"{}\" is already {}; a stored clip is never replaced", name,
                       FindMovieClip(name) ? "loaded" : "recorded as failed");
    return false;
  }
  // Before parsing: a clip whose text fails is not tried again.
  _loadedAnimations.emplace_back(name);
  std::string error;
  std::optional<MovieClipData> clip = ParseClipText(text, name, &error);
  if (!clip) {
    if (source.empty())
      engine::log::Error("{}; the clip is not loaded", error);
    else
      engine::log::Error("{}; the clip is not loaded (its text is {})", error, source);
    return false;
  }
  // A std::map never moves its nodes, so pointers handed out by FindMovieClip stay valid while
  // further clips are added.
  _movieClips.emplace(std::string(name), std::move(*clip));
  return true;
}

void AnimationsStorage::ClearAnimations() {
  // Both containers must be emptied together: a name left in the record without its clip would
  // read as a failed load and never be tried again.
  _movieClips.clear();
  _loadedAnimations.clear();
}

bool AnimationsStorage::InitSpritesArray(std::string_view nameAsset) {
  if (!engine::Engine::exists()) {
    engine::log::Error("atlas \"{}\": no engine runs, so there are no resources to read it from", nameAsset);
    return false;
  }
  engine::Engine& engine = engine::Engine::Current();
  for (int page = 0; page < kAtlasPages; ++page) {
    const std::string pageName = std::string(nameAsset) + "-" + std::to_string(page);
    AtlasPage read = ReadAtlasPage(engine, pageName);
    // Sprites of the pages before a broken one stay in the index, although the call returns false.
    if (read.status == AtlasPageStatus::Broken) {
      engine::log::Error("atlas page \"{}\" not indexed, nor any after it: {}", pageName, read.error);
      return false;
    }
    // Pages must be numbered without gaps: with pages 0, 1 and 3 present, the walk ends at 2 and
    // page 3 is never read.
    if (read.status == AtlasPageStatus::Missing || read.sprites.empty()) return true;
    for (engine::SpriteRef& sprite : read.sprites) {
      const std::string_view group = GetNameGroupSprite(sprite->name);
      // Looking up by view first means the group name is copied into a string only when the group
      // is new. Adding groups does not move existing ones, so the group remembered by
      // FindInSprites stays valid.
      auto it = _groupedSprites.find(group);
      if (it == _groupedSprites.end()) it = _groupedSprites.emplace(std::string(group), SpriteGroup{}).first;
      // Assigned, not emplaced: a later page's sprite of the same name replaces the earlier one.
      it->second[sprite->name] = std::move(sprite);
    }
  }
  return true;
}

engine::SpriteRef AnimationsStorage::FindInSprites(std::string_view name, std::string_view nameGroup) {
  // The pointer is tested before the name because an unset cache has an empty name, which would
  // otherwise match a sprite whose group is empty.
  if (lastGroup == nullptr || nameGroup != lastGroupName) {
    auto it = _groupedSprites.find(nameGroup);
    // A miss is not remembered: the group may be indexed later, and a remembered miss would hide it.
    if (it == _groupedSprites.end()) return nullptr;
    lastGroupName.assign(nameGroup);
    lastGroup = &it->second;
  }
  auto it = lastGroup->find(name);
  return it == lastGroup->end() ? nullptr : it->second;
}

std::string_view AnimationsStorage::GetNameGroupSprite(std::string_view n) {
  // Without an underscore, find gives npos and substr returns the whole name; "_a" gives an empty
  // group. The result is a view into the argument and must not outlive it.
  return n.substr(0, n.find('_'));
}

bool AnimationsStorage::CheckIfFastSprite(std::string_view pName) {
  // The match is case-sensitive and covers the whole prefix, underscore included: "monster4_7" is
  // accepted by "monster4_", while "monster41_7" is not.
  return std::any_of(listOfFastSprites.begin(), listOfFastSprites.end(),
                     [&](std::string_view prefix) { return pName.starts_with(prefix); });
}

void AnimationsStorage::Reset() {
  ClearAnimations();
  // The cache points into the index: it goes first, or a look-up after the reset would read freed memory.
  lastGroup = nullptr;
  lastGroupName.clear();
  _groupedSprites.clear();
}

}  // namespace game
