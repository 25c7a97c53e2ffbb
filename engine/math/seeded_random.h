#pragma once
// A generator whose sequence depends only on its seed, for looks rebuilt from saved data
// (the same seed must give the same draws in every build, so the algorithm is fixed here).
// Algorithm: Knuth's subtractive generator (55 lags, modulus 2^31 - 1), seeded and drawn by
// the same rules as the .NET runtime's seeded Random. Every seed is valid, -1 and INT_MIN
// included (INT_MIN seeds as INT_MAX, a negative seed as its magnitude).
#include <cstdint>

namespace engine {

class SeededRandom {
 public:
  explicit SeededRandom(std::int32_t seed);

  // Uniform in [0, 1).
  double NextDouble();
  // Uniform in [0, INT_MAX).
  int Next();
  // Uniform in [0, maxExclusive); 0 without drawing when maxExclusive < 0.
  int Next(int maxExclusive);
  // Uniform in [min, maxExclusive); min without drawing when maxExclusive < min.
  int Next(int min, int maxExclusive);

 private:
  std::int32_t Sample();
  double SampleForLargeRange();

  std::int32_t seedArray_[56];
  int inext_ = 0;
  int inextp_ = 21;
};

}  // namespace engine
