/*
 * Pins down the byte format shared by BinaryWriter and BinaryReader and the behaviour of the
 * MemoryStream beneath them. Numbers are stored low byte first, and a string is its byte count as
 * a 7-bit varint followed by its bytes. Writer tests capture output through one helper and compare
 * it with fixed bytes, and reader tests start from hand-made bytes. A MemoryStream reports failure
 * through its return value, while the reader and writer throw; a failed read leaves the position
 * where it was.
 */
#include "engine/platform/binary_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the callback against a fresh stream and copies the result out, because the stream is a
// local and ends with this call.
Bytes Written(const std::function<void(BinaryWriter&)>& write) {
  MemoryStream stream;
  BinaryWriter writer(stream);
  write(writer);
  const auto data = stream.Data();
  return Bytes(data.begin(), data.end());
}

struct GoldenCase {
  const char* name;
  std::function<void(BinaryWriter&)> write;
  Bytes bytes;
};

TEST(BinaryWriterTest, WritesGoldenBytes) {
  // These bytes are the stored format, so a change here means existing data no longer reads back.
  // A varint holds seven bits per byte, lowest first, with the high bit meaning that more follow:
  // 300 is 2 * 128 + 44, giving 44 + 0x80 = 0xAC and then 0x02. Negative values are taken as
  // unsigned 32-bit, so -1 needs five bytes.
  const GoldenCase cases[] = {
      {"int32 1", [](BinaryWriter& w) { w.WriteInt32(1); }, {0x01, 0x00, 0x00, 0x00}},
      {"int32 -2", [](BinaryWriter& w) { w.WriteInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"int32 0x12345678",
       [](BinaryWriter& w) { w.WriteInt32(0x12345678); },
       {0x78, 0x56, 0x34, 0x12}},
      {"uint32 max", [](BinaryWriter& w) { w.WriteUInt32(0xFFFFFFFFu); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"int64 -1",
       [](BinaryWriter& w) { w.WriteInt64(-1); },
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"int64 2^32",
       [](BinaryWriter& w) { w.WriteInt64(std::int64_t{1} << 32); },
       {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
      {"float 1", [](BinaryWriter& w) { w.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"bool true", [](BinaryWriter& w) { w.WriteBool(true); }, {0x01}},
      {"bool false", [](BinaryWriter& w) { w.WriteBool(false); }, {0x00}},
      {"string ab", [](BinaryWriter& w) { w.WriteString("ab"); }, {0x02, 0x61, 0x62}},
      {"empty string", [](BinaryWriter& w) { w.WriteString(""); }, {0x00}},
      {"varint 127", [](BinaryWriter& w) { w.Write7BitEncodedInt(127); }, {0x7F}},
      {"varint 128", [](BinaryWriter& w) { w.Write7BitEncodedInt(128); }, {0x80, 0x01}},
      {"varint 300", [](BinaryWriter& w) { w.Write7BitEncodedInt(300); }, {0xAC, 0x02}},
      {"varint -1",
       [](BinaryWriter& w) { w.Write7BitEncodedInt(-1); },
       {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.write), c.bytes) << c.name;
  }
}

TEST(BinaryWriterTest, LongStringGetsMultiByteLength) {
  // Lengths above 127 no longer fit one varint byte, so 200 takes two and the total is 202.
  const std::string text(200, 'x');
  const Bytes bytes = Written([&](BinaryWriter& w) { w.WriteString(text); });
  ASSERT_EQ(bytes.size(), 202u);
  EXPECT_EQ(bytes[0], 0xC8);  // 200 = 0b1'1001000
  EXPECT_EQ(bytes[1], 0x01);
}

TEST(BinaryWriterTest, Utf8IsCountedInBytes) {
  // One character but two bytes: the prefix must count bytes, or the reader would stop in the
  // middle of the character.
  const Bytes bytes = Written([](BinaryWriter& w) { w.WriteString("\xC3\xA9"); });  // "é"
  EXPECT_EQ(bytes, (Bytes{0x02, 0xC3, 0xA9}));
}

TEST(BinaryWriterTest, RefusesReadOnlyView) {
  const std::uint8_t data[4] = {};
  MemoryStream view = MemoryStream::View(data, sizeof data);
  BinaryWriter writer(view);
  // The stream's own Write would return false here; the writer turns that into an exception so the
  // loss cannot go unnoticed.
  EXPECT_THROW(writer.WriteInt32(1), std::logic_error);
}

TEST(BinaryRoundTripTest, EveryKindReadsBackWhatWasWritten) {
  const std::string longText(1000, 'q');
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Bytes bytes = Written([&](BinaryWriter& w) {
    w.WriteInt32(std::numeric_limits<std::int32_t>::min());
    // Above the int32 maximum, so a signed conversion on the way would show.
    w.WriteUInt32(4000000000u);
    w.WriteInt64(std::numeric_limits<std::int64_t>::min());
    w.WriteFloat(-0.1f);
    w.WriteFloat(nan);
    w.WriteBool(true);
    w.WriteString("hello \xE2\x9C\x93");
    w.WriteString(longText);
    w.WriteBytes(Bytes{9, 8, 7});
  });
  // The data carries no type marks, so the reads must follow the order of the writes exactly.
  BinaryReader r(bytes);
  EXPECT_EQ(r.ReadInt32(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r.ReadUInt32(), 4000000000u);
  EXPECT_EQ(r.ReadInt64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(r.ReadFloat(), -0.1f);
  // NaN is unequal to itself, so it needs isnan instead of a comparison.
  EXPECT_TRUE(std::isnan(r.ReadFloat()));
  EXPECT_TRUE(r.ReadBool());
  EXPECT_EQ(r.ReadString(), "hello \xE2\x9C\x93");
  EXPECT_EQ(r.ReadString(), longText);
  EXPECT_EQ(r.ReadBytes(3), (Bytes{9, 8, 7}));
  // Nothing left over proves that each read consumed as many bytes as its write produced.
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryReaderTest, AnyNonZeroByteIsTrue) {
  // The writer emits just 0 and 1, but the reader also has to accept other values as true.
  const Bytes bytes = {0x00, 0x01, 0x02, 0x80, 0xFF};
  BinaryReader r(bytes);
  EXPECT_FALSE(r.ReadBool());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(r.ReadBool());
}

struct ShortCase {
  const char* name;
  std::function<void(BinaryReader&)> read;
  std::size_t enough;  // bytes the read needs
};

// Every read kind fails cleanly with one byte too few, and leaves the position where it was.
TEST(BinaryReaderTest, EveryKindFailsAtEndOfData) {
  const ShortCase cases[] = {
      {"byte", [](BinaryReader& r) { r.ReadByte(); }, 1},
      {"bool", [](BinaryReader& r) { r.ReadBool(); }, 1},
      {"int32", [](BinaryReader& r) { r.ReadInt32(); }, 4},
      {"uint32", [](BinaryReader& r) { r.ReadUInt32(); }, 4},
      {"int64", [](BinaryReader& r) { r.ReadInt64(); }, 8},
      {"float", [](BinaryReader& r) { r.ReadFloat(); }, 4},
      {"bytes", [](BinaryReader& r) { r.ReadBytes(6); }, 6},
  };
  for (const auto& c : cases) {
    // Tries each length short of the need, so an int64 is read with 0 to 7 bytes present.
    for (std::size_t available = 0; available < c.enough; ++available) {
      const Bytes bytes(available, 0xAB);
      BinaryReader r(bytes);
      EXPECT_THROW(c.read(r), EndOfStreamError) << c.name << " with " << available << " bytes";
      EXPECT_EQ(r.Position(), 0u) << c.name;
    }
    // With exactly enough bytes the same read must succeed and use them up, which catches a limit
    // that is off by one.
    const Bytes bytes(c.enough, 0xAB);
    BinaryReader r(bytes);
    EXPECT_NO_THROW(c.read(r)) << c.name;
    EXPECT_EQ(r.Remaining(), 0u) << c.name;
  }
}

TEST(BinaryReaderTest, EndOfStreamIsARuntimeError) {
  BinaryReader r(std::span<const std::uint8_t>{});
  // Callers can catch a truncated read as a plain runtime_error without knowing the specific type.
  EXPECT_THROW(r.ReadInt32(), std::runtime_error);
}

struct BadStringCase {
  const char* name;
  Bytes bytes;
};

TEST(BinaryReaderTest, HostileStringsFailWithoutReadingOrAllocating) {
  // Four varint bytes carry 28 bits, so the fifth may add four more and must not exceed 0x0F.
  // There, 0x08 sets bit 31 and makes the length negative, while 0x07 yields 2^31 - 1, which has
  // to be compared with the bytes left before any memory is reserved for it.
  const BadStringCase cases[] = {
      {"no length byte", {}},
      {"length runs past the data", {0x05, 'a', 'b'}},
      {"varint cut short", {0x80, 0x80}},
      {"length 2^31 (negative as int32)", {0x80, 0x80, 0x80, 0x80, 0x08, 'a'}},
      {"length 2^31 - 1 with 1 byte of data", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}},
      {"length -1", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {"varint of six bytes", {0x81, 0x80, 0x80, 0x80, 0x80, 0x00, 'a'}},
      {"fifth varint byte with its high bit set", {0x80, 0x80, 0x80, 0x80, 0x80}},
      {"fifth varint byte above four bits", {0x80, 0x80, 0x80, 0x80, 0x10}},
  };
  for (const auto& c : cases) {
    BinaryReader r(c.bytes);
    EXPECT_THROW(r.ReadString(), EndOfStreamError) << c.name;
    // Even when the length itself decodes well, as with 0x05 followed by two bytes, the prefix is
    // handed back too.
    EXPECT_EQ(r.Position(), 0u) << c.name;
  }
}

TEST(BinaryReaderTest, StringFillingTheDataExactlyReads) {
  const Bytes bytes = {0x03, 'a', 'b', 'c'};
  BinaryReader r(bytes);
  EXPECT_EQ(r.ReadString(), "abc");
  // The first string used up the data, so the second has not even a length byte to read.
  EXPECT_THROW(r.ReadString(), EndOfStreamError);
}

TEST(BinaryReaderTest, ReaderOverStreamStartsAtItsPosition) {
  const std::uint8_t data[] = {1, 0, 0, 0, 2, 0, 0, 0, 0xEE};
  MemoryStream view = MemoryStream::View(data, 8);  // the last byte is outside the view
  // Skips the first integer, so getting 2 and not 1 shows that the reader takes over the stream's
  // position.
  ASSERT_TRUE(view.Seek(4));
  BinaryReader r(view);
  EXPECT_EQ(r.ReadInt32(), 2);
  EXPECT_THROW(r.ReadByte(), EndOfStreamError);
}

TEST(MemoryStreamTest, GrowsAndFillsGapsWithZeros) {
  MemoryStream s;
  const std::uint8_t a[] = {1, 2};
  ASSERT_TRUE(s.Write(a, 2));
  // A growable stream may seek past its end. The next write fills bytes 2 to 4 with zeros and ends
  // at 7.
  ASSERT_TRUE(s.Seek(5));
  ASSERT_TRUE(s.Write(a, 2));
  const auto data = s.Data();
  EXPECT_EQ(Bytes(data.begin(), data.end()), (Bytes{1, 2, 0, 0, 0, 1, 2}));
  EXPECT_EQ(s.Position(), 7u);
  // Shortening pulls the position back from 7 to the new end, so it never lies beyond the data.
  ASSERT_TRUE(s.SetLength(3));
  EXPECT_EQ(s.Length(), 3u);
  EXPECT_EQ(s.Position(), 3u);
}

TEST(MemoryStreamTest, ViewIsReadOnlyAndBounded) {
  const std::uint8_t data[] = {1, 2, 3, 4, 5};
  MemoryStream view = MemoryStream::View(data, 3);
  EXPECT_FALSE(view.CanWrite());
  EXPECT_EQ(view.Length(), 3u);
  EXPECT_FALSE(view.Write(data, 1));
  EXPECT_FALSE(view.SetLength(5));
  // Unlike a growable stream, a view refuses to seek past its end, here 3.
  EXPECT_FALSE(view.Seek(4));
  // Zeroed first, so an untouched out[3] can be recognised after the read.
  std::uint8_t out[8] = {};
  // Asking for more than is left gives a short count, not an error; at the end the count is 0.
  EXPECT_EQ(view.Read(out, sizeof out), 3u);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 0);  // nothing read past the view
  EXPECT_EQ(view.Read(out, 1), 0u);
  EXPECT_EQ(view.Read(nullptr, 1), 0u);
}

TEST(MemoryStreamTest, NullViewIsEmpty) {
  // The claimed size of 100 is ignored for a null pointer, so the view has nothing to read from
  // it.
  MemoryStream view = MemoryStream::View(nullptr, 100);
  EXPECT_EQ(view.Length(), 0u);
  BinaryReader r(view);
  EXPECT_THROW(r.ReadByte(), EndOfStreamError);
}

}  // namespace
}  // namespace engine
