#pragma once
// In-memory byte streams and the little-endian binary writer and reader of stored bodies.
// Formats: integers little-endian two's complement; float as its IEEE-754 bits; bool as one byte
// (written 1/0, any non-zero reads true); string as a 7-bit varint byte count (low seven bits
// first, high bit set on every byte but the last) followed by the UTF-8 bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every read the reader rejects: data too short, a varint over 5 bytes, a negative length.
// Nothing is read out of bounds and the reader's position does not move.
class EndOfStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MemoryStream {
 public:
  // Growable and writable.
  MemoryStream() = default;
  // Read-only view over the first length bytes of data, which must outlive the stream.
  static MemoryStream View(const std::uint8_t* data, std::size_t length);

  bool CanWrite() const { return !isView_; }
  std::size_t Length() const { return isView_ ? viewLength_ : buffer_.size(); }
  std::size_t Position() const { return position_; }
  // A view accepts positions up to its length; a growable stream any position (a later write
  // fills the gap with zeros).
  bool Seek(std::size_t position);
  // Growable streams only; a position past the new end moves to the end.
  bool SetLength(std::size_t length);
  void Clear();

  // Up to count bytes from the position; 0 at the end or on a null buffer.
  std::size_t Read(std::uint8_t* out, std::size_t count);
  // False for a view (nothing changes).
  bool Write(const std::uint8_t* data, std::size_t count);

  // All bytes, [0, Length()).
  std::span<const std::uint8_t> Data() const;

 private:
  std::vector<std::uint8_t> buffer_;
  const std::uint8_t* view_ = nullptr;
  std::size_t viewLength_ = 0;
  std::size_t position_ = 0;
  bool isView_ = false;
};

// Writes at the stream's position. Writing to a read-only view throws std::logic_error.
class BinaryWriter {
 public:
  explicit BinaryWriter(MemoryStream& stream) : stream_(stream) {}

  void WriteByte(std::uint8_t value);
  void WriteInt32(std::int32_t value);
  void WriteUInt32(std::uint32_t value);
  void WriteInt64(std::int64_t value);
  void WriteFloat(float value);
  void WriteBool(bool value);
  // Throws std::length_error for a text longer than an int32 can count.
  void WriteString(std::string_view utf8);
  void WriteBytes(std::span<const std::uint8_t> bytes);
  // 1 to 5 bytes; a negative value takes 5.
  void Write7BitEncodedInt(std::int32_t value);

  MemoryStream& stream() { return stream_; }

 private:
  void Put(const std::uint8_t* data, std::size_t count);
  MemoryStream& stream_;
};

// Reads from a byte span that must outlive the reader.
class BinaryReader {
 public:
  explicit BinaryReader(std::span<const std::uint8_t> data) : data_(data) {}
  // Over the stream's bytes from its current position (the stream's position is not moved).
  explicit BinaryReader(const MemoryStream& stream)
      : data_(stream.Data().subspan(stream.Position() < stream.Length() ? stream.Position()
                                                                        : stream.Length())) {}

  std::uint8_t ReadByte();
  std::int32_t ReadInt32();
  std::uint32_t ReadUInt32();
  std::int64_t ReadInt64();
  float ReadFloat();
  bool ReadBool();
  // Never allocates more than the remaining data, whatever the stored length says.
  std::string ReadString();
  std::vector<std::uint8_t> ReadBytes(std::size_t count);
  std::int32_t Read7BitEncodedInt();

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return data_.size() - position_; }
  std::size_t Length() const { return data_.size(); }

 private:
  // Checks that count bytes remain, else throws; returns where they start.
  const std::uint8_t* Take(std::size_t count, const char* what);
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

}  // namespace engine
