#pragma once
// One pointer (the mouse, a finger, or a script) and the keys, as this frame sees them.
//
// Edges (pressed this frame, released this frame) are computed once per frame and shared by every reader, so the
// interface, bricks, blobs and the cannon all see the same first touch. A position is known in screen pixels and,
// once a camera can convert it, in world units; a scripted event may give either.
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Input {
 public:
  // Feeding, by the window backend or a script, between frames.
  void PointerDown(std::optional<Vec2> screen, std::optional<Vec2> world);
  void PointerUp(std::optional<Vec2> screen, std::optional<Vec2> world);
  void PointerMove(std::optional<Vec2> screen, std::optional<Vec2> world);
  void KeyDown(const std::string& key);

  // Set by the renderer: converts between screen pixels and world units through the game camera (nullopt when there
  // is no camera), so a position fed in one is known in both. The derived one is worked out again at each frame's
  // start, as the camera may have moved under a resting pointer. Empty functions: positions stay as fed.
  using PointMapping = std::function<std::optional<Vec2>(Vec2)>;
  void SetCameraMapping(PointMapping screenToWorld, PointMapping worldToScreen);

  // Called by the engine at the start of each frame: what was fed since the last frame becomes this frame's state.
  void BeginFrame();

  bool pointerHeld() const { return held_; }
  bool pointerDown() const { return downThisFrame_; }  // went down this frame
  bool pointerUp() const { return upThisFrame_; }      // went up this frame
  std::optional<Vec2> pointerScreen() const { return screen_; }
  std::optional<Vec2> pointerWorld() const { return world_; }
  bool KeyPressed(const std::string& key) const { return keysThisFrame_.contains(key); }
  bool backPressed() const { return KeyPressed("Escape"); }

  // The interface has the pointer this frame (over an element, or holding a press that began on one): a world press
  // or release under it is not the game's. Set by the interface step, after the fixed steps and before Update.
  bool interfaceTookPointer() const { return interfaceTookPointer_; }
  void SetInterfaceTookPointer(bool took) { interfaceTookPointer_ = took; }

 private:
  bool held_ = false;
  bool downThisFrame_ = false, upThisFrame_ = false;
  bool downPending_ = false, upPending_ = false;
  void Derive();

  std::optional<Vec2> screen_, world_;
  enum class Fed { Both, Screen, World } fed_ = Fed::Both;  // how the last position came
  PointMapping screenToWorld_, worldToScreen_;
  std::set<std::string> keysPending_, keysThisFrame_;
  bool interfaceTookPointer_ = false;
};

}  // namespace engine
