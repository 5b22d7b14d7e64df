/*
 * Fills an image or a sprite renderer with a picture when its component wakes. Each Awake settles
 * its target first, then hands the target's current sprite to LoadPicture, which works out the
 * name, loads the picture and logs what went wrong. A null result leaves the current sprite in
 * place. The two loaders differ only in the type of their target.
 */
#include "game/clips/png_loaders.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/shell/utils.h"

namespace game {

namespace {

// What both loaders do once they have their target: the new sprite, or nullptr with the reason logged.
engine::SpriteRef LoadPicture(const char* kind, const engine::SceneObject& owner, std::string& nameObject,
                              const engine::SpriteRef& current, int width, int height) {
  // nameObject is the component's own field, passed by reference: a name taken from the
  // placeholder is stored there and stays after the sprite has been replaced.
  if (nameObject.empty()) {
    if (!current || current->name.empty()) {
      engine::log::Error("{} on \"{}\": no nameObject and no placeholder sprite to take the picture's name from",
                         kind, owner.name());
      return nullptr;
    }
    nameObject = current->name;
  }
  engine::SpriteRef sprite = Utils::GetSpriteFromPng(nameObject, width, height);
  if (!sprite) {
    const std::filesystem::path file = Utils::GetPathForLoadFromFile(nameObject);
    // With ec passed, a failed file system query returns false instead of throwing, and so counts
    // as an absent file.
    std::error_code ec;
    // A broken file has been reported by the loader already; only its absence is silent there.
    if (!file.empty() && !std::filesystem::is_regular_file(file, ec))
      engine::log::Error(
          "{} on \"{}\": no picture \"{}.png\" (looked for {} and the build's generated content); "
          "the placeholder stays",
          kind, owner.name(), nameObject, file.string());
  }
  return sprite;
}

}  // namespace

void ImageLoadFromPng::Awake() {
  if (!spriteRendered) spriteRendered = object().GetComponent<engine::Image>();
  engine::Image* image = spriteRendered.get();
  if (!image) {
    engine::log::Error("ImageLoadFromPng on \"{}\": no image to fill (none set, none on the object)",
                       object().name());
    return;
  }
  if (engine::SpriteRef sprite =
          LoadPicture("ImageLoadFromPng", object(), nameObject, image->sprite(), width, height))
    image->SetSprite(std::move(sprite));
  // Applied whether or not a picture was loaded, so a placeholder that stays is scaled too; only a
  // missing target, which returns earlier, leaves the transform as it was.
  transform().SetLocalScale({scale, scale, 1});
}

void SpriteToSpriteRendererPngLoader::Awake() {
  if (!spriteRendered) spriteRendered = object().GetComponent<engine::SpriteRenderer>();
  engine::SpriteRenderer* renderer = spriteRendered.get();
  if (!renderer) {
    engine::log::Error(
        "SpriteToSpriteRendererPngLoader on \"{}\": no sprite renderer to fill (none set, none on the "
        "object)",
        object().name());
    return;
  }
  if (engine::SpriteRef sprite =
          LoadPicture("SpriteToSpriteRendererPngLoader", object(), nameObject, renderer->sprite(), width, height))
    renderer->SetSprite(std::move(sprite));
  transform().SetLocalScale({scale, scale, 1});
}

}  // namespace game
