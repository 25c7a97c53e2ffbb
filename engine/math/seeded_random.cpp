/*
 * Expands a seed into a table of 55 lagged values and draws by subtracting one entry from another,
 * writing each result back. Doubles and bounded integers are all scaled from Sample, so the number
 * of draws per call is part of the reproducible sequence.
 */
#include "engine/math/seeded_random.h"

#include <cstdint>
#include <limits>

namespace engine {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSeed = 161803398;  // Knuth's MSEED (golden ratio digits)

// Subtraction with two's-complement wrap-around, as the algorithm was defined.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
  const std::int32_t magnitude =
      seed == std::numeric_limits<std::int32_t>::min() ? kMax : (seed < 0 ? -seed : seed);
  std::int32_t mj = kSeed - magnitude;
  seedArray_[0] = 0;
  seedArray_[55] = mj;
  std::int32_t mk = 1;
  // 21 and 55 share no factor, so ii visits each slot 1 to 54 once (21, 42, 8, ...); slot 55 is
  // already set.
  for (int i = 1; i < 55; ++i) {
    const int ii = (21 * i) % 55;
    seedArray_[ii] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) mk += kMax;
    mj = seedArray_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      seedArray_[i] = WrapSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
      if (seedArray_[i] < 0) seedArray_[i] += kMax;
    }
  }
}

std::int32_t SeededRandom::Sample() {
  // Both indices cycle through 1 to 55 and skip slot 0; the first draw subtracts slot 22 from slot
  // 1.
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  std::int32_t r = WrapSub(seedArray_[inext_], seedArray_[inextp_]);
  // Keeps the result below kMax, so that NextDouble stays below 1.
  if (r == kMax) --r;
  if (r < 0) r += kMax;
  seedArray_[inext_] = r;
  return r;
}

double SeededRandom::NextDouble() { return Sample() * (1.0 / kMax); }

int SeededRandom::Next() { return Sample(); }

int SeededRandom::Next(int maxExclusive) {
  if (maxExclusive < 0) return 0;
  return static_cast<int>(NextDouble() * maxExclusive);
}

// Spreads two draws over the full 32-bit span for ranges wider than INT_MAX.
double SeededRandom::SampleForLargeRange() {
  std::int32_t r = Sample();
  // The second draw only decides the sign. The shift then gives 0 to 2 * kMax - 2, and the divisor
  // is one more than that top value, so the result stays below 1.
  if (Sample() % 2 == 0) r = -r;
  double d = r;
  d += kMax - 1;
  d /= 2.0 * static_cast<double>(static_cast<std::uint32_t>(kMax)) - 1.0;
  return d;
}

int SeededRandom::Next(int min, int maxExclusive) {
  if (maxExclusive < min) return min;
  const std::int64_t range = static_cast<std::int64_t>(maxExclusive) - min;
  // One draw is enough up to kMax; wider ranges take two. An empty range (min == maxExclusive)
  // still uses one draw and returns min.
  if (range <= kMax) return static_cast<int>(NextDouble() * static_cast<double>(range)) + min;
  return static_cast<int>(static_cast<std::int64_t>(SampleForLargeRange() * range) + min);
}

}  // namespace engine
