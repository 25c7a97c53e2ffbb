// Save files are outside input: whatever they hold, reading ends in a clean parse or defaults,
// without reading past a buffer (the sanitizer build checks the "without").
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>

#include "save_test_support.h"

namespace {

using namespace save_test;
using zanthe::ApplicationDataManager;

// A body with something in every list, so that truncations cut through every kind of field.
Bytes RichBody() {
  // Each list opens with its count. The top-floor part, for instance, is one number, the count 3,
  // and then three pairs of number and flag. The counter of 3 set below is what the whole-file
  // test looks for after a load.
  BodyParts parts;
  parts.topFloor = ByteBuilder().I32(1).I32(3).I32(3).Bool(true).I32(1).Bool(false).I32(2).Bool(true).bytes();
  parts.lab = ByteBuilder().I32(2).Bool(false).Bool(true).I32(2).Mix({1, 2}).Mix({32, 16, 8}).Mix({4}).Mix({2, 2}).bytes();
  parts.counterAndFlag = ByteBuilder().I32(3).Bool(true).bytes();
  parts.achievements = ByteBuilder().I32(2).Str("toySpitt").Bool(true).Bool(false).Str("blobMania").Bool(false).Bool(true).bytes();
  parts.puzzles = ByteBuilder().I32(1).Str("Cube").I32(4).bytes();
  parts.blobs = ByteBuilder().I32(2).Str("L").Bool(true).Bool(true).Str("R").Bool(false).Bool(true).bytes();
  return parts.Build();
}

// Parses the bytes directly, without compression or files, and gives nothing when the parser
// refuses them.
std::optional<ApplicationDataManager::SaveBody> Parse(const Bytes& body) {
  engine::BinaryReader reader(body);
  return ApplicationDataManager::ParseAllData(reader);
}

class HostileInputTest : public SaveTest {};

TEST_F(HostileInputTest, EveryTruncatedBodyFailsCleanly) {
  const Bytes body = RichBody();
  // If the full body did not parse, the loop below would pass without proving anything about where
  // the cut falls.
  ASSERT_TRUE(Parse(body).has_value());
  // The loop stops one byte short of the full body. Every shorter prefix must fail, down to the
  // empty one, so no field at the end may be treated as optional.
  for (std::size_t n = 0; n < body.size(); ++n) {
    const Bytes prefix(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(Parse(prefix).has_value()) << "prefix of " << n << " bytes";
  }
}

TEST_F(HostileInputTest, EveryBitFlipParsesOrFailsCleanly) {
  const Bytes body = RichBody();
  int parsed = 0;
  for (std::size_t bit = 0; bit < body.size() * 8; ++bit) {
    Bytes flipped = body;
    // Bit 13, for example, is bit 5 of byte 1, so that byte is changed by 0x20.
    flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    if (auto result = Parse(flipped)) {
      ++parsed;
      // Whatever was accepted stays inside the bounds.
      EXPECT_LE(result->character.achievementDataList.size(), 12u);
      EXPECT_LE(result->lab.mixes().size(), 42u);
    }
  }
  // If every flip were refused, the two bound checks above would never run and the test would pass
  // empty.
  EXPECT_GT(parsed, 0) << "flips of plain values still parse";
}

TEST_F(HostileInputTest, HostileCountsAndLengthsFailOrStayBounded) {
  struct Case {
    const char* name;
    Bytes body;
  };
  // Starts from the default parts and lets the case replace one of them, so the hostile value sits
  // in an otherwise ordinary body.
  auto with = [](auto edit) {
    BodyParts parts;
    edit(parts);
    return parts.Build();
  };
  const Case cases[] = {
      {"string length INT_MAX",
       with([](BodyParts& p) { p.achievements = ByteBuilder().I32(1).Varint(0x7fffffff).Raw({'a'}).bytes(); })},
      {"string length varint of six bytes",
       with([](BodyParts& p) {
         // A varint carries seven bits per byte, so five bytes are enough for 32 bits. Here the
         // fifth byte still announces another one. The negative case below uses five bytes that
         // set all 32 bits, which reads as -1.
         p.achievements = ByteBuilder().I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0xff, 0x01}).bytes();
       })},
      {"string length negative as varint",
       with([](BodyParts& p) { p.puzzles = ByteBuilder().I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0x0f}).I32(1).bytes(); })},
      {"achievement count INT_MAX", with([](BodyParts& p) { p.achievements = ByteBuilder().I32(INT_MAX).bytes(); })},
      {"puzzle count INT_MAX with records",
       with([](BodyParts& p) { p.puzzles = ByteBuilder().I32(INT_MAX).Str("a").I32(1).Str("b").I32(2).bytes(); })},
      {"top-floor count INT_MAX", with([](BodyParts& p) { p.topFloor = ByteBuilder().I32(0).I32(INT_MAX).bytes(); })},
      {"balloon count INT_MAX",
       with([](BodyParts& p) { p.lab = ByteBuilder().I32(0).Bool(true).Bool(true).I32(INT_MAX).bytes(); })},
      {"mix value count INT_MAX",
       with([](BodyParts& p) { p.lab = ByteBuilder().I32(0).Bool(true).Bool(true).I32(0).I32(INT_MAX).bytes(); })},
      {"balloon count INT_MIN",
       with([](BodyParts& p) { p.lab = ByteBuilder().I32(0).Bool(true).Bool(true).I32(INT_MIN).bytes(); })},
      {"empty body", {}},
      {"version only", ByteBuilder().I32(1).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case in the table must be refused. A count larger than the data has to end in a failed
    // parse, not in a shortened list.
    EXPECT_FALSE(Parse(c.body).has_value());
  }
}

TEST_F(HostileInputTest, EveryTruncatedFileLoadsOrFallsToDefaults) {
  const Bytes file = Compress(RichBody());
  // n runs from 0, an empty file, up to and including the full size, the one length that must
  // load.
  for (std::size_t n = 0; n <= file.size(); ++n) {
    SCOPED_TRACE(n);
    Reset();
    // No backup may be present, or a truncated main file could be answered from it and not with
    // defaults.
    std::filesystem::remove_all(DataFolder());
    WriteBytes(SavePath(), Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)));
    ApplicationDataManager manager;
    const auto& player = manager.GetCharacterData();
    if (n == file.size()) {
      EXPECT_EQ(player.QuillomTransformations, 3);
    } else {
      // The stored counter is 3 and the default is 0, so a partly read body cannot pass for
      // defaults.
      EXPECT_EQ(player.QuillomTransformations, 0);
      EXPECT_EQ(player.achievementDataList.size(), 12u);
    }
  }
}

TEST_F(HostileInputTest, GarbageAndOversizedFilesFallBackToTheBackup) {
  {
    // The inner scope ends this manager before its main file is overwritten below.
    ApplicationDataManager manager;
    manager.GetCharacterData().QuillomTransformations = 17;
    ASSERT_TRUE(manager.SaveData());
    ASSERT_TRUE(manager.SaveData());  // the backup now holds the same progress
  }
  std::mt19937 rng(11);
  // The sizes run from one byte to well past 1 MiB, with one exactly on that size and one a single
  // byte above it.
  const std::size_t sizes[] = {1, 7, 300, 65536, 1u << 20, (1u << 20) + 1, 3u << 20};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    // The folder is deliberately not removed here, because the backup written above has to survive
    // every round. The rounds write the main file alone.
    Reset();
    Bytes garbage(size);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
    WriteBytes(SavePath(), garbage);
    ApplicationDataManager manager;
    EXPECT_EQ(manager.GetCharacterData().QuillomTransformations, 17);
  }
}

TEST_F(HostileInputTest, RandomBodiesThroughTheWholeReadPath) {
  std::mt19937 rng(3);
  const Bytes rich = RichBody();
  for (int round = 0; round < 200; ++round) {
    Bytes body = rich;
    // Gives one to eight edits. Two may hit the same position, or write the value already there,
    // so a round can change fewer bytes than it has edits.
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) body[rng() % body.size()] = static_cast<std::uint8_t>(rng());
    Reset();
    // The edited body is compressed properly, so the damage gets past decompression and reaches
    // the parser. Editing the compressed file would mostly test the decompressor.
    WriteBytes(SavePath(), Compress(body));
    ApplicationDataManager manager;
    EXPECT_LE(manager.GetCharacterData().puzzleDataList.size(), 3u);
    EXPECT_LE(manager.GetCharacterData().blobUsageData.size(), 3u);
  }
}

}  // namespace
