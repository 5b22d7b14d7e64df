#pragma once
// The clip gallery: a debug screen ("_clipGallery", reached only with --scene) that lays every clip rig of the
// project out in a grid, each with its name under it, and steps every animated clip through its sequences in turn,
// so an artist or a reviewer sees every clip drawn and moving without playing a level.
//
// Rigs are the templates under "templates/clips/" (made by the content build from the art and the clip
// descriptions); the gallery finds them in the content folder and in the build's generated content. It owns the
// objects it makes and never touches the save store.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

namespace game {

class AnimationMovieClipController;

class ClipGallery : public engine::Component {
 public:
  engine::Ref<engine::Canvas> labels;  // where the names go (a canvas on the game camera)
  float secondsPerSequence = 2.5f;     // how long each sequence plays before the next one
  float delayBetweenFrames = 1.0f / 30.0f;

  void Start() override;
  // Every clip on to its next sequence (a delayed call of this name, repeating).
  void NextSequences();

  // The template names ("clips/<name>") of every rig, sorted.
  std::vector<std::string> RigTemplates() const;
  size_t clipCount() const { return entries_.size(); }

 private:
  struct Entry {
    engine::Ref<engine::SceneObject> clip;
    engine::Ref<AnimationMovieClipController> player;
    std::vector<std::string> sequences;
    size_t next = 0;
  };
  void AddLabel(const std::string& name, float x, float y);

  std::vector<Entry> entries_;
};

}  // namespace game
