#pragma once
// Anything drawn with a colour (sprite renderers, interface images and labels): lets fades, animators and tweens set
// colour and alpha without knowing what they are fading.
#include "engine/core/math.h"

namespace engine {

class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color color() const = 0;
  virtual void SetColor(Color color) = 0;
  float alpha() const { return color().a; }
  void SetAlpha(float a) {
    Color c = color();
    c.a = a;
    SetColor(c);
  }
};

}  // namespace engine
