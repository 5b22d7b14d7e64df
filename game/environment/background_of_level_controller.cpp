/*
 * Picks the picture's folder and scale by device, takes the sprite from the root object or loads
 * it, then hands it to the renderer. The root has one slot for day and one for night, each a name
 * paired with a sprite, so a new picture replaces only the last one of its kind. Without a root
 * the load still works, but nothing is kept for the next level.
 */
#include "game/environment/background_of_level_controller.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/utils.h"

namespace game {

namespace {
constexpr float kScale = 1.72f;
constexpr float kScaleLow = 3.44f;
constexpr int kWidth = 1024;
constexpr int kWidthLow = 512;
constexpr std::string_view kDaySuffix = "_day";
}  // namespace

void BackgroundOfLevelController::Awake() {
  if (initOnAwake) InitBack();
}

void BackgroundOfLevelController::InitBack() {
  if (inited) return;
  const bool low = GameManager::Instance().isLowDevice;
  const std::string& name = object().name();
  const std::string picture = std::string(low ? "backsLow/" : "backs/") + name;
  scaleT = low ? kScaleLow : kScale;
  widthT = low ? kWidthLow : kWidth;
  const std::filesystem::path file = Utils::GetPathForLoadFromFile(picture);
  pathToPicBack = file.string();
  engine::log::Info("Back path: {}", pathToPicBack);
  transform().SetLocalScale({scaleT, scaleT, 1});

  const bool day = name.ends_with(kDaySuffix);
  InitGame* root = InitGame::Instance.get();
  std::string* cachedName = root ? (day ? &root->loadedBackOfLevelDayName : &root->loadedBackOfLevelName) : nullptr;
  engine::SpriteRef* cached =
      root ? (day ? &root->loadedTextureBackOfLevelDay : &root->loadedTextureBackOfLevel) : nullptr;
  // A matching name is not enough: the slot must also hold a sprite.
  if (cached && *cachedName == name && *cached) {
    textureTemp = *cached;
  } else {
    engine::log::Info("need to load back {}", day ? "day" : "night");
    textureTemp = Utils::GetSpriteFromPng(picture, widthT, widthT);
    // Takes the outcome of the file test, which would otherwise throw on a file system error.
    std::error_code ec;
    if (!textureTemp && !std::filesystem::is_regular_file(file, ec)) {
      engine::log::Error("background \"{}\": no picture {}.png (looked for {} and in the build's generated content)",
                         name, picture, pathToPicBack);
    }
    // A picture that failed is not remembered: the next level that names it tries the file again.
    if (cached && textureTemp) {
      *cached = textureTemp;
      *cachedName = name;
    }
  }
  // Set even when the load failed, so a second call on this object does not try again.
  inited = true;
  if (!textureTemp) return;
  if (auto* renderer = object().GetComponent<engine::SpriteRenderer>()) {
    renderer->SetSprite(textureTemp);
  } else {
    engine::log::Error("background \"{}\": no sprite renderer on the object to show the picture", name);
  }
}

}  // namespace game
