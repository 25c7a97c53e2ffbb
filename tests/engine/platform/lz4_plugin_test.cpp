/*
 * Checks the LZ4 block wrapper by packing generated data and unpacking it again, then by feeding
 * it buffers that are too small, damaged blocks and bad arguments. Both directions return a byte
 * count, and zero or less means failure. Pattern makes repeatable input and Compress hides the
 * resizing, so the round trip reads as Pattern, Compress, DecompressBuffer, compare. The caller
 * has to know the unpacked size, since it is passed in as the output capacity.
 */
#include "engine/platform/lz4_plugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kBufferSize = 1 << 20;

// The same seed gives the same bytes on each run, so a failure can be repeated. The compressible
// form ignores the seed.
Bytes Pattern(std::size_t size, unsigned seed, bool compressible) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) {
    // A six-letter word repeats, and every 4096 bytes its letters shift by 0, 1 or 2. At i = 4096
    // the index is 4, the letter 'h', and the shift is 1, which gives 'i'.
    out[i] = compressible ? static_cast<std::uint8_t>("zanthe"[i % 6] + (i / 4096) % 3)
                          : static_cast<std::uint8_t>(rng());
  }
  return out;
}

Bytes Compress(const Bytes& in, int capacity) {
  Bytes out(static_cast<std::size_t>(capacity));
  const int n =
      LZ4Plugin::CompressBuffer(in.data(), static_cast<int>(in.size()), out.data(), capacity);
  // A failed call becomes an empty vector, which is why callers assert that the result is not
  // empty before they use it.
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

TEST(LZ4PluginTest, RoundTripsBodiesOfManySizes) {
  const std::size_t sizes[] = {1, 2, 17, 4096, 100000, static_cast<std::size_t>(kBufferSize)};
  for (const bool compressible : {true, false}) {
    for (const std::size_t size : sizes) {
      const Bytes body = Pattern(size, static_cast<unsigned>(size), compressible);
      // CompressBound covers the worst case, so even random bytes, which grow when packed, must
      // fit here.
      const Bytes packed = Compress(body, LZ4Plugin::CompressBound(static_cast<int>(size)));
      ASSERT_FALSE(packed.empty()) << size;
      Bytes restored(size);
      const int n = LZ4Plugin::DecompressBuffer(packed.data(), static_cast<int>(packed.size()),
                                                restored.data(), static_cast<int>(size));
      ASSERT_EQ(n, static_cast<int>(size)) << size << (compressible ? " compressible" : "");
      EXPECT_EQ(restored, body) << size;
    }
  }
}

TEST(LZ4PluginTest, CompressedFormThatDoesNotFitFails) {
  const Bytes noise = Pattern(kBufferSize, 7, false);
  // Random data grows slightly under LZ4, so a buffer of the input's own size is too small.
  Bytes out(static_cast<std::size_t>(kBufferSize));
  EXPECT_LE(LZ4Plugin::CompressBuffer(noise.data(), kBufferSize, out.data(), kBufferSize), 0);
  EXPECT_LE(LZ4Plugin::CompressBuffer(noise.data(), 100, out.data(), 10), 0);
}

TEST(LZ4PluginTest, ContentLargerThanOutputFails) {
  const Bytes body = Pattern(5000, 1, true);
  const Bytes packed = Compress(body, LZ4Plugin::CompressBound(5000));
  ASSERT_FALSE(packed.empty());
  // One byte less than the 5000 that the block unpacks to, the tightest case that must fail.
  Bytes small(4999, 0x5A);
  const int n = LZ4Plugin::DecompressBuffer(packed.data(), static_cast<int>(packed.size()),
                                            small.data(), static_cast<int>(small.size()));
  EXPECT_LE(n, 0);
}

TEST(LZ4PluginTest, GarbageAndTruncatedInputFailWithoutCrashing) {
  Bytes out(4096);
  std::mt19937 rng(42);
  int failures = 0;
  for (int trial = 0; trial < 500; ++trial) {
    Bytes garbage(1 + rng() % 300);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
    const int n = LZ4Plugin::DecompressBuffer(garbage.data(), static_cast<int>(garbage.size()),
                                              out.data(), static_cast<int>(out.size()));
    // Noise can happen to form a valid block, so a positive count is allowed here, but it may not
    // exceed the output size.
    EXPECT_LE(n, static_cast<int>(out.size()));
    if (n <= 0) ++failures;
  }
  EXPECT_GT(failures, 400);  // noise almost never forms a valid block

  const Bytes body = Pattern(20000, 3, true);
  const Bytes packed = Compress(body, LZ4Plugin::CompressBound(20000));
  Bytes restored(20000);
  // The cuts leave one byte, half of the block, and all but the last byte. Even the last must be
  // reported as failure and not as a shorter body.
  for (const std::size_t cut : {std::size_t{1}, packed.size() / 2, packed.size() - 1}) {
    EXPECT_LE(
        LZ4Plugin::DecompressBuffer(packed.data(), static_cast<int>(cut), restored.data(), 20000),
        0)
        << "cut at " << cut;
  }
}

TEST(LZ4PluginTest, NullPointersAndNegativeLengthsGiveZero) {
  std::uint8_t in[16] = {1, 2, 3};
  std::uint8_t out[64] = {};
  // Bad arguments must give exactly 0, a tighter demand than the "zero or less" accepted for data
  // that fails.
  EXPECT_EQ(LZ4Plugin::CompressBuffer(nullptr, 16, out, 64), 0);
  EXPECT_EQ(LZ4Plugin::CompressBuffer(in, 16, nullptr, 64), 0);
  EXPECT_EQ(LZ4Plugin::CompressBuffer(in, -1, out, 64), 0);
  EXPECT_EQ(LZ4Plugin::CompressBuffer(in, 16, out, -64), 0);
  EXPECT_EQ(LZ4Plugin::DecompressBuffer(nullptr, 16, out, 64), 0);
  EXPECT_EQ(LZ4Plugin::DecompressBuffer(in, 16, nullptr, 64), 0);
  EXPECT_EQ(LZ4Plugin::DecompressBuffer(in, -5, out, 64), 0);
  EXPECT_EQ(LZ4Plugin::DecompressBuffer(in, 16, out, -1), 0);
  EXPECT_EQ(LZ4Plugin::DecompressBuffer(in, 0, out, 64), 0);
  EXPECT_EQ(LZ4Plugin::CompressBound(-1), 0);
}

}  // namespace
}  // namespace engine
