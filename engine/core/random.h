#pragma once
// The one random generator of a run, seeded once (--seed), so a run is repeatable.
// The draws are computed from the raw 32-bit output, not through the standard distributions, whose results differ
// between standard libraries.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }

  // A float in [a, b], both ends included.
  float Range(float a, float b) {
    double u = static_cast<double>(gen_()) / 4294967295.0;
    return static_cast<float>(a + (b - a) * u);
  }
  // An integer in [a, b): b excluded, and a when b <= a.
  int Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(gen_()) * span) >> 32));
  }
  float value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
