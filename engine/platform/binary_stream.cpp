/*
 * Reads and writes binary data in memory, in little-endian order on any host. MemoryStream is
 * either a growable buffer of its own or a read-only view of someone else's bytes. BinaryWriter
 * sends its output through Put into such a stream, and BinaryReader walks a span with its own
 * position. Strings carry their byte length in front as a 7-bit encoded integer. A read that
 * throws leaves the reader where it was before the call.
 */
#include "engine/platform/binary_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace engine {
namespace {

template <typename U>
void StoreLittle(U value, std::uint8_t* out) {
  // The lowest byte goes first: 0x12345678 is stored as 78 56 34 12.
  for (std::size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <typename U>
U LoadLittle(const std::uint8_t* in) {
  U value = 0;
  // The byte is widened to U before the shift; as a plain int, shifting by 32 or more would be
  // undefined.
  for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(in[i]) << (8 * i);
  return value;
}

}  // namespace

// --- MemoryStream ---

MemoryStream MemoryStream::View(const std::uint8_t* data, std::size_t length) {
  // The bytes are not copied, so the caller must keep them alive as long as the view is used.
  MemoryStream s;
  s.isView_ = true;
  s.view_ = data;
  s.viewLength_ = data == nullptr ? 0 : length;
  return s;
}

bool MemoryStream::Seek(std::size_t position) {
  // A view can be positioned up to its end, but not beyond. An owned buffer accepts a later
  // position: Read gives 0 there, and a write fills the gap with zeros.
  if (isView_ && position > viewLength_) return false;
  position_ = position;
  return true;
}

bool MemoryStream::SetLength(std::size_t length) {
  if (isView_) return false;
  buffer_.resize(length);
  if (position_ > length) position_ = length;
  return true;
}

void MemoryStream::Clear() {
  // A view keeps its bytes and is only rewound.
  if (!isView_) buffer_.clear();
  position_ = 0;
}

std::size_t MemoryStream::Read(std::uint8_t* out, std::size_t count) {
  const std::size_t length = Length();
  // Must come before the subtraction below, which is unsigned and would wrap for a position past
  // the end.
  if (out == nullptr || position_ >= length) return 0;
  // Short reads are normal: at position 8 of 10, asking for 5 gives 2.
  const std::size_t n = std::min(count, length - position_);
  std::memcpy(out, Data().data() + position_, n);
  position_ += n;
  return n;
}

bool MemoryStream::Write(const std::uint8_t* data, std::size_t count) {
  if (isView_) return false;
  // Lets an empty string or span through even if its pointer is null, and keeps that pointer away
  // from memcpy.
  if (count == 0) return true;
  if (data == nullptr || count > buffer_.max_size() - position_) return false;
  // Grows but never shrinks: writing 3 bytes at position 4 of 10 overwrites in place and keeps the
  // tail.
  if (position_ + count > buffer_.size()) buffer_.resize(position_ + count);
  std::memcpy(buffer_.data() + position_, data, count);
  position_ += count;
  return true;
}

// For an owned buffer the span is good only until the buffer is next resized.
std::span<const std::uint8_t> MemoryStream::Data() const {
  if (isView_) return {view_, viewLength_};
  return {buffer_.data(), buffer_.size()};
}

// --- BinaryWriter ---

void BinaryWriter::Put(const std::uint8_t* data, std::size_t count) {
  // Turns a refused write into an exception, since the Write methods of BinaryWriter return
  // nothing.
  if (!stream_.Write(data, count)) throw std::logic_error("BinaryWriter: the stream is read-only");
}

void BinaryWriter::WriteByte(std::uint8_t value) { Put(&value, 1); }

void BinaryWriter::WriteInt32(std::int32_t value) {
  WriteUInt32(static_cast<std::uint32_t>(value));
}

void BinaryWriter::WriteUInt32(std::uint32_t value) {
  std::uint8_t bytes[4];
  StoreLittle(value, bytes);
  Put(bytes, sizeof bytes);
}

void BinaryWriter::WriteInt64(std::int64_t value) {
  std::uint8_t bytes[8];
  StoreLittle(static_cast<std::uint64_t>(value), bytes);
  Put(bytes, sizeof bytes);
}

// Stores the bit pattern, not a rounded value: 1.0f is 0x3F800000, written as 00 00 80 3F.
void BinaryWriter::WriteFloat(float value) { WriteUInt32(std::bit_cast<std::uint32_t>(value)); }

void BinaryWriter::WriteBool(bool value) { WriteByte(value ? 1 : 0); }

void BinaryWriter::Write7BitEncodedInt(std::int32_t value) {
  // Unsigned, so that the shift brings in zeros and the loop ends. Negative values therefore take
  // all five bytes.
  auto rest = static_cast<std::uint32_t>(value);
  std::uint8_t bytes[5];
  std::size_t n = 0;
  while (rest >= 0x80u) {
    // Seven bits per byte, lowest first, with the high bit meaning that more follow: 300 becomes
    // AC 02.
    bytes[n++] = static_cast<std::uint8_t>(rest | 0x80u);
    rest >>= 7;
  }
  bytes[n++] = static_cast<std::uint8_t>(rest);
  Put(bytes, n);
}

void BinaryWriter::WriteString(std::string_view utf8) {
  // The prefix is a signed 32-bit count of bytes, not characters.
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("BinaryWriter: string too long");
  }
  Write7BitEncodedInt(static_cast<std::int32_t>(utf8.size()));
  Put(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
}

void BinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
  // No length is written, so the reader has to know the count.
  Put(bytes.data(), bytes.size());
}

// --- BinaryReader ---

const std::uint8_t* BinaryReader::Take(std::size_t count, const char* what) {
  // Checked before the position moves. The pointer returned leads into the source bytes, not to a
  // copy.
  if (count > Remaining()) {
    throw EndOfStreamError(std::string("Unable to read beyond the end of the stream (") + what +
                           ")");
  }
  const std::uint8_t* at = data_.data() + position_;
  position_ += count;
  return at;
}

std::uint8_t BinaryReader::ReadByte() { return *Take(1, "byte"); }

std::int32_t BinaryReader::ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

std::uint32_t BinaryReader::ReadUInt32() { return LoadLittle<std::uint32_t>(Take(4, "int32")); }

std::int64_t BinaryReader::ReadInt64() {
  return static_cast<std::int64_t>(LoadLittle<std::uint64_t>(Take(8, "int64")));
}

float BinaryReader::ReadFloat() {
  return std::bit_cast<float>(LoadLittle<std::uint32_t>(Take(4, "float")));
}

// Any non-zero byte reads as true, though the writer emits only 0 and 1.
bool BinaryReader::ReadBool() { return *Take(1, "bool") != 0; }

std::int32_t BinaryReader::Read7BitEncodedInt() {
  const std::size_t start = position_;
  std::uint32_t value = 0;
  for (int i = 0; i < 5; ++i) {
    if (Remaining() == 0) {
      position_ = start;
      throw EndOfStreamError("Unable to read beyond the end of the stream (7-bit int)");
    }
    const std::uint8_t b = data_[position_++];
    // The fifth byte carries only the top four bits of a 32-bit value.
    if (i == 4 && b > 0x0Fu) {
      position_ = start;
      throw EndOfStreamError("Too many bytes in what should have been a 7-bit encoded int32");
    }
    // Undoes the writer's split: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    value |= static_cast<std::uint32_t>(b & 0x7Fu) << (7 * i);
    if ((b & 0x80u) == 0) return static_cast<std::int32_t>(value);
  }
  return static_cast<std::int32_t>(value);  // not reached: the fifth byte has no high bit
}

std::string BinaryReader::ReadString() {
  const std::size_t start = position_;
  const std::int32_t length = Read7BitEncodedInt();
  // The sign is tested before the cast, which would make a negative length huge. Checking here,
  // not just in Take, lets the position go back to before the prefix.
  if (length < 0 || static_cast<std::size_t>(length) > Remaining()) {
    position_ = start;
    throw EndOfStreamError(length < 0 ? "Invalid string length " + std::to_string(length)
                                      : "String length " + std::to_string(length) +
                                            " runs past the end of the stream");
  }
  const auto* at = reinterpret_cast<const char*>(Take(static_cast<std::size_t>(length), "string"));
  return std::string(at, static_cast<std::size_t>(length));
}

std::vector<std::uint8_t> BinaryReader::ReadBytes(std::size_t count) {
  // Take checks the count first, so an oversized one throws before memory is allocated.
  const std::uint8_t* at = Take(count, "bytes");
  return std::vector<std::uint8_t>(at, at + count);
}

}  // namespace engine
