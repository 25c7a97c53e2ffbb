/*
 * Checks pointers and lengths before handing them to liblz4, so refused arguments come back as 0.
 */
#include "engine/platform/lz4_plugin.h"

#include <lz4.h>

namespace engine {

int LZ4Plugin::CompressBuffer(const std::uint8_t* in, int inLength, std::uint8_t* out,
                              int outLength) {
  if (in == nullptr || out == nullptr || inLength < 0 || outLength <= 0) return 0;
  return LZ4_compress_default(reinterpret_cast<const char*>(in), reinterpret_cast<char*>(out),
                              inLength, outLength);
}

int LZ4Plugin::DecompressBuffer(const std::uint8_t* in, int inLength, std::uint8_t* out,
                                int outLength) {
  // Empty content still compresses to a one-byte block, so the input must be non-empty while a
  // zero-size output is accepted. A result of 0 can therefore also mean restored empty content.
  if (in == nullptr || out == nullptr || inLength <= 0 || outLength < 0) return 0;
  return LZ4_decompress_safe(reinterpret_cast<const char*>(in), reinterpret_cast<char*>(out),
                             inLength, outLength);
}

int LZ4Plugin::CompressBound(int inLength) {
  return inLength < 0 ? 0 : LZ4_compressBound(inLength);
}

}  // namespace engine
