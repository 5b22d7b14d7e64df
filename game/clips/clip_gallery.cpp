/*
 * Finds the rig templates, places an instance of each in a grid and plays the sequences of those
 * that have a player, one after another. Start does the layout once: it strips each instance of
 * its actor components, binds the player so that its sequence names can be read, adds a label and
 * keeps an entry. NextSequences then runs on a repeating call and moves each playable entry on by
 * one sequence.
 */
#include "game/clips/clip_gallery.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/resources.h"
#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/base_actor.h"
#include "game/clips/animation_movie_clip_controller.h"

namespace fs = std::filesystem;

namespace game {

namespace {
constexpr const char* kRigFolder = "templates/clips";
constexpr float kViewWidth = 15.6f, kViewHeight = 8.4f;  // of the 16.4 x 9.2 a 16:9 screen shows, with a margin
}  // namespace

std::vector<std::string> ClipGallery::RigTemplates() const {
  const engine::Resources& resources = engine::Engine::Current().resources();
  std::vector<fs::path> roots = {resources.contentRoot()};
  if (resources.generatedRoot()) roots.push_back(*resources.generatedRoot());
  std::vector<std::string> names;
  for (const fs::path& root : roots) {
    std::error_code ec;
    // With an error_code, a folder that cannot be opened gives an empty walk instead of an
    // exception, so either root may lack the rig folder.
    for (const auto& entry : fs::directory_iterator(root / kRigFolder, ec)) {
      if (entry.path().extension() == ".json") names.push_back("clips/" + entry.path().stem().string());
    }
  }
  // unique drops only neighbouring duplicates, so the sort must come first; a template present
  // under both roots is then listed once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void ClipGallery::Start() {
  const std::vector<std::string> rigs = RigTemplates();
  if (rigs.empty()) {
    engine::log::Error("clip gallery: no rig templates under {} (has the content build run?)", kRigFolder);
    return;
  }
  // As square a grid as the screen allows, every cell the same size.
  const int n = static_cast<int>(rigs.size());
  // With 60 rigs, sqrt(60 * 15.6 / 8.4) is about 10.6, giving 11 columns; rows are 70 / 11, cut to
  // 6, enough for 66 cells.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * kViewWidth / kViewHeight))));
  const int rows = (n + columns - 1) / columns;
  const float cellW = kViewWidth / static_cast<float>(columns), cellH = kViewHeight / static_cast<float>(rows);
  // For those 60 rigs a cell is about 1.42 by 1.4, so the scale is 1.4 / 1.8, about 0.78. With few
  // rigs the cap of 0.8 applies instead.
  const float scale = std::min(0.8f, std::min(cellW, cellH) / 1.8f);
  engine::Engine& engine = engine::Engine::Current();
  for (int i = 0; i < n; ++i) {
    // The added half puts each clip at the centre of its cell. Columns run from the left edge and
    // rows from the top down.
    const float x = -kViewWidth / 2 + cellW * (static_cast<float>(i % columns) + 0.5f);
    const float y = kViewHeight / 2 - cellH * (static_cast<float>(i / columns) + 0.5f);
    engine::SceneObject* clip =
        engine.Instantiate(engine::TemplateRef{rigs[static_cast<size_t>(i)]}, engine::Vec3{x, y + 0.1f * cellH, 0});
    if (!clip) continue;  // the error names the template
    // The gallery shows the art and its sequences only: the kind a rig carries (a monster, a bomb, a box) would
    // start living here, looking for the blood, pieces and explosions its level template gives it.
    for (BaseActor* kind : clip->GetComponents<BaseActor>())
      engine.Destroy(kind);
    clip->transform().SetLocalScale({scale, scale, 1});
    Entry entry;
    entry.clip = clip;
    if (auto* player = clip->GetComponentInChildren<AnimationMovieClipController>()) {
      // sequenceArray is set by Init, which would otherwise run only later, before the first
      // frame. If the clip failed to load it stays null, and the entry has no sequences to play.
      player->Init();
      entry.player = player;
      if (player->sequenceArray) {
        for (const auto& [name, sequence] : *player->sequenceArray)
          entry.sequences.push_back(name);
      }
    }
    // Drops the six characters of "clips/" that RigTemplates put in front of the name.
    AddLabel(rigs[static_cast<size_t>(i)].substr(6), x, y - 0.42f * cellH);
    entries_.push_back(std::move(entry));
  }
  CallRepeating("NextSequences", 0, secondsPerSequence, [this] { NextSequences(); });
}

void ClipGallery::NextSequences() {
  for (Entry& e : entries_) {
    AnimationMovieClipController* player = e.player.get();
    if (!player || e.sequences.empty()) continue;
    // next only grows and the remainder wraps it: with three sequences, counts 0, 1, 2, 3 pick
    // sequences 0, 1, 2, 0.
    const std::string& name = e.sequences[e.next % e.sequences.size()];
    ++e.next;
    // The play below is infinite and PlayAnimation adds its schedule to any already running, so
    // without this stop the clip would step faster at every change.
    player->StopAnimation();
    player->PlayAnimation(name, {}, false, true, 0, delayBetweenFrames, 0, {});
  }
}

void ClipGallery::AddLabel(const std::string& name, float x, float y) {
  engine::Canvas* canvas = labels.get();
  engine::Camera* camera = engine::Camera::Main(engine::Engine::Current().world());
  // Without a canvas or a camera only the names are left out; the clips are still shown and
  // played.
  if (!canvas || !camera) return;
  // The canvas is 1080 units high (its scaler matches the height), the camera shows twice its size in world units.
  const float unitsPerWorld = 1080.0f / (2.0f * camera->orthographicSize);
  engine::SceneObject& o = engine::Engine::Current().world().CreateObject(name);
  o.SetParent(&canvas->object(), false);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.sizeDelta = {300, 40};
  // When the camera shows 9.2 world units of height, one world unit is about 117 canvas units, so
  // x = 2 lands near 235.
  rect.SetAnchoredPosition({x * unitsPerWorld, y * unitsPerWorld});
  auto& text = o.AddComponent<engine::Text>();
  text.text = name;
  text.fontSize = 22;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  text.SetColor(engine::Color::FromBytes(0xe8, 0xe0, 0xc8));
}

}  // namespace game
