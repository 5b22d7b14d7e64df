#pragma once
// Two components that swap a small placeholder for a large picture read from a PNG file when they are created, so
// that big menu pictures need not sit in an atlas page: ImageLoadFromPng fills an interface image,
// SpriteToSpriteRendererPngLoader a sprite renderer. The picture is found by Utils::GetPathForLoadFromFile (the
// content folder, then the build's generated one) under `nameObject`, or, when that is empty, under the name of the
// placeholder sprite; the object's own transform is then scaled by `scale`.
//
// A missing or unreadable picture is logged (naming the object and the file) and the placeholder stays: a hole in a
// menu is worse than a small picture. They never load anything after Awake and never keep the file's bytes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ImageLoadFromPng : public engine::Component {
 public:
  float scale = 1.65f;
  std::string nameObject;                     // empty: the image's current sprite's name
  engine::Ref<engine::Image> spriteRendered;  // null: the image on this object
  int width = 1024;
  int height = 1024;

  void Awake() override;
};

class SpriteToSpriteRendererPngLoader : public engine::Component {
 public:
  float scale = 1.65f;
  std::string nameObject;                              // empty: the renderer's current sprite's name
  engine::Ref<engine::SpriteRenderer> spriteRendered;  // null: the renderer on this object
  int width = 1024;
  int height = 1024;

  void Awake() override;
};

}  // namespace game
