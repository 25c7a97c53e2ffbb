#pragma once
// LZ4 block compression for stored bodies: one block made by liblz4's default compressor, read
// back only by its bounds-checking decompressor, so a damaged or hostile input can never write
// past the output buffer.
#include <cstdint>

namespace engine {

struct LZ4Plugin {
  // Bytes written to out, or 0 when the compressed form does not fit in outLength. Null pointers
  // and negative lengths give 0.
  static int CompressBuffer(const std::uint8_t* in, int inLength, std::uint8_t* out, int outLength);
  // Bytes restored to out, or <= 0 when the input is not a valid block or its content does not
  // fit in outLength. Null pointers and negative lengths give 0.
  static int DecompressBuffer(const std::uint8_t* in, int inLength, std::uint8_t* out,
                              int outLength);
  // Worst-case compressed size of inLength bytes (0 for an invalid length).
  static int CompressBound(int inLength);
};

}  // namespace engine
