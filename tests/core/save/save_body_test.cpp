// The save body, byte for byte: what a fresh install writes, what a hand-laid file reads as,
// and how over-bound and negative counts are read.
#include <gtest/gtest.h>

#include <functional>

#include "save_test_support.h"

namespace {

using namespace save_test;
using zanthe::Achievements;
using zanthe::ApplicationDataManager;
using zanthe::LabFluidComponentType;
using zanthe::TopFloorMagicObjectType;

// clang-format off
const Bytes kFreshBody = {
    0x01, 0x00, 0x00, 0x00,                          // version 1
    0x00, 0x00, 0x00, 0x00,                          // top floor: id 0
    0x03, 0x00, 0x00, 0x00,                          //   3 puzzle objects
    0x01, 0x00, 0x00, 0x00, 0x00,                    //   Cube, not finished
    0x02, 0x00, 0x00, 0x00, 0x00,                    //   TeaMachine, not finished
    0x03, 0x00, 0x00, 0x00, 0x00,                    //   FruitPot, not finished
    0x00, 0x00, 0x00, 0x00,                          // laboratory: id 0
    0x01, 0x01,                                      //   both tutorials pending
    0x00, 0x00, 0x00, 0x00,                          //   no balloons on the rail
    0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,  //   last applied mix: Cyan,
    0x04, 0x00, 0x00, 0x00,                          //     Cyan
    0x00, 0x00, 0x00, 0x00,                          //   empty flask
    0x00, 0x00, 0x00, 0x00,                          // kitchen: id 0, no body
    0x00, 0x00, 0x00, 0x00,                          // basement: id 0, no body
    0x00, 0x00, 0x00, 0x00,                          // QuillomTransformations 0
    0x00,                                            // AreAllAchievementsCompleted false
    0x0C, 0x00, 0x00, 0x00,                          // 12 achievement records
    10, 'p', 'u', 'z', 'z', 'l', 'e', 'C', 'u', 'b', 'e', 0, 0,
    9, 'p', 'u', 'z', 'z', 'l', 'e', 'T', 'e', 'a', 0, 0,
    11, 'p', 'u', 'z', 'z', 'l', 'e', 'F', 'r', 'u', 'i', 't', 0, 0,
    11, 'q', 'u', 'i', 'l', 'l', 'o', 'm', 'T', 'i', 'n', 'y', 0, 0,
    10, 'p', 'o', 't', 'i', 'o', 'n', 'F', 'i', 'v', 'e', 0, 0,
    13, 'q', 'u', 'i', 'l', 'l', 'o', 'm', 'T', 'w', 'e', 'n', 't', 'y', 0, 0,
    11, 'e', 'y', 'b', 'a', 'l', 'l', 'S', 'o', 'u', 'n', 'd', 0, 0,
    11, 't', 'r', 'a', 'c', 'k', 'S', 'w', 'i', 't', 'c', 'h', 0, 0,
    12, 'g', 'h', 'o', 's', 't', 'R', 'a', 'i', 'n', 'b', 'o', 'w', 0, 0,
    9, 'b', 'l', 'o', 'b', 'M', 'a', 'n', 'i', 'a', 0, 0,
    8, 't', 'o', 'y', 'S', 'p', 'i', 't', 't', 0, 0,
    6, 'b', 'u', 'r', 'p', 'I', 'o', 0, 0,
    0x00, 0x00, 0x00, 0x00,                          // no puzzle records
    0x00, 0x00, 0x00, 0x00,                          // no blob-usage records
};
// clang-format on

class SaveBodyTest : public SaveTest {};

TEST_F(SaveBodyTest, FreshInstallWritesTheGoldenBody) {
  ApplicationDataManager manager;
  EXPECT_EQ(BodyOf(manager), kFreshBody);

  ASSERT_TRUE(manager.SaveData());
  const auto file = ReadBytes(SavePath());
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(Decompress(*file), kFreshBody) << "the file is one LZ4 block of the body";
}

TEST_F(SaveBodyTest, GoldenBodyRoundTripsThroughCompressionAndTheReader) {
  const Bytes block = Compress(kFreshBody);
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(Decompress(block), kFreshBody);

  WriteBytes(SavePath(), block);
  ApplicationDataManager manager;
  EXPECT_EQ(BodyOf(manager), kFreshBody);
  EXPECT_TRUE(Warnings().empty());
}

// Every field set to something other than its default, laid out from the format's tables.
Bytes HandLaidBody() {
  BodyParts parts;
  parts.topFloor = ByteBuilder()
                       .I32(7)
                       .I32(3)
                       .I32(3).Bool(true)    // FruitPot first: flags go by type
                       .I32(2).Byte(0)
                       .I32(1).Byte(0x80)    // any non-zero byte reads true
                       .bytes();
  parts.lab = ByteBuilder()
                  .I32(8)
                  .Bool(false)
                  .Bool(true)
                  .I32(3)
                  .Mix({2})
                  .Mix({1, 8, 16})
                  .Mix({32, 32, 4, 2, 1})
                  .Mix({1, 2, 4, 8, 16, 32, 4})  // seven values: the mix keeps the last five
                  .Mix({32})
                  .bytes();
  parts.kitchen = ByteBuilder().I32(9).bytes();
  parts.basement = ByteBuilder().I32(10).bytes();
  parts.counterAndFlag = ByteBuilder().I32(21).Bool(true).bytes();
  parts.achievements = ByteBuilder()
                           .I32(2)
                           .Str("PUZZLECUBE").Bool(true).Bool(true)
                           .Str("burpIo").Bool(true).Bool(false)
                           .bytes();
  parts.puzzles = ByteBuilder().I32(1).Str("Cube").I32(5).bytes();
  parts.blobs = ByteBuilder()
                    .I32(2)
                    .Str("L").Bool(true).Bool(false)
                    .Str("R").Bool(true).Bool(true)
                    .bytes();
  return parts.Build();
}

TEST_F(SaveBodyTest, HandLaidFileReadsAsTheFormatSays) {
  const Bytes body = HandLaidBody();
  WriteBytes(SavePath(), Compress(body));
  ApplicationDataManager manager;

  auto* top = manager.GetRoomSaveData<zanthe::TopFloorSaveData>();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->id, 7);
  EXPECT_TRUE(top->GetInfo(TopFloorMagicObjectType::FruitPot)->isFinished);
  EXPECT_FALSE(top->GetInfo(TopFloorMagicObjectType::TeaMachine)->isFinished);
  EXPECT_TRUE(top->GetInfo(TopFloorMagicObjectType::Cube)->isFinished);

  auto* lab = manager.GetRoomSaveData<zanthe::LabSaveData>();
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->id, 8);
  EXPECT_FALSE(lab->IsDoingTableTutorial());
  EXPECT_TRUE(lab->IsDoingThrowingTutorial());
  const auto balloons = lab->GetSavedMixes();
  ASSERT_EQ(balloons.size(), 3u);
  EXPECT_EQ(balloons[0].ToString(), "Yellow");
  EXPECT_EQ(balloons[1].ToString(), "Pink, Salt, Flower");
  EXPECT_EQ(balloons[2].ToString(), "Eye, Eye, Cyan, Yellow, Pink");
  EXPECT_EQ(lab->GetLastAppliedMix().ToString(), "Cyan, Salt, Flower, Eye, Cyan");
  EXPECT_EQ(lab->GetFlaskMix().ToString(), "Eye");
  EXPECT_EQ(manager.GetRoomSaveData<zanthe::KitchenSaveData>()->id, 9);
  EXPECT_EQ(manager.GetRoomSaveData<zanthe::BasementSaveData>()->id, 10);

  const auto& player = manager.GetCharacterData();
  EXPECT_EQ(player.QuillomTransformations, 21);
  EXPECT_TRUE(player.AreAllAchievementsCompleted);
  ASSERT_EQ(player.achievementDataList.size(), 2u) << "a short list keeps its records";
  EXPECT_EQ(player.achievementDataList[0].achievementEnum, Achievements::AchievementsList::puzzleCube);
  EXPECT_EQ(player.achievementDataList[0].achievementID, "PUZZLECUBE");
  EXPECT_TRUE(player.achievementDataList[0].isActiveInLobby);
  EXPECT_EQ(player.achievementDataList[1].achievementEnum, Achievements::AchievementsList::burpIo);
  ASSERT_EQ(player.puzzleDataList.size(), 1u);
  EXPECT_EQ(player.puzzleDataList[0], (zanthe::PuzzleData{"Cube", 5}));
  ASSERT_EQ(player.blobUsageData.size(), 2u);
  EXPECT_EQ(player.blobUsageData[1].blobTypeEnum, Achievements::BlobType::R);
  EXPECT_TRUE(player.blobUsageData[1].IsBlobDone());
  EXPECT_FALSE(player.blobUsageData[0].IsBlobDone());

  // Saved again, the body is the same bytes, except that the top floor writes its entries in
  // its own order and a true byte as 1.
  BodyParts canonical;
  canonical.topFloor = ByteBuilder().I32(7).I32(3).I32(1).Bool(true).I32(2).Bool(false).I32(3).Bool(true).bytes();
  Bytes expected = canonical.topFloor;
  expected.insert(expected.begin(), body.begin(), body.begin() + 4);
  expected.insert(expected.end(), body.begin() + 4 + static_cast<std::ptrdiff_t>(canonical.topFloor.size()), body.end());
  EXPECT_EQ(BodyOf(manager), expected);
}

// Over-bound counts keep the bound and read the surplus, so later fields come from their own
// bytes; negative counts read nothing (except the balloon count, which is an error).
struct CountCase {
  const char* name;
  std::function<void(BodyParts&)> edit;
  std::function<void(ApplicationDataManager&)> check;
};

Bytes AchievementRecords(int count) {
  ByteBuilder b;
  b.I32(count);
  for (int i = 0; i < count; ++i) b.Str("burpIo").Bool(i % 2 == 0).Bool(false);
  return b.bytes();
}

Bytes Entries(int count, std::int32_t type, bool finished) {
  ByteBuilder b;
  b.I32(0).I32(count);
  for (int i = 0; i < count; ++i) b.I32(type).Bool(finished);
  return b.bytes();
}

Bytes LabWithBalloons(int count, int valuesEach) {
  ByteBuilder b;
  b.I32(0).Bool(false).Bool(false).I32(count);
  for (int i = 0; i < count; ++i) {
    b.I32(valuesEach);
    for (int v = 0; v < valuesEach; ++v) b.I32(16);
  }
  b.Mix({32}).Mix({1});
  return b.bytes();
}

const CountCase kCountCases[] = {
    {"top floor: count 5 keeps 3 and skips 2",
     [](BodyParts& p) {
       p.topFloor = ByteBuilder().I32(0).I32(5).I32(1).Bool(false).I32(2).Bool(true).I32(3)
                        .Bool(false).I32(1).Bool(true).I32(3).Bool(true).bytes();
     },
     [](ApplicationDataManager& m) {
       auto* top = m.GetRoomSaveData<zanthe::TopFloorSaveData>();
       EXPECT_FALSE(top->GetInfo(TopFloorMagicObjectType::Cube)->isFinished);
       EXPECT_TRUE(top->GetInfo(TopFloorMagicObjectType::TeaMachine)->isFinished);
       EXPECT_FALSE(top->GetInfo(TopFloorMagicObjectType::FruitPot)->isFinished);
     }},
    {"top floor: count 0 and unknown types leave every flag false",
     [](BodyParts& p) { p.topFloor = Entries(0, 1, true); },
     [](ApplicationDataManager& m) {
       for (const auto& info : m.GetRoomSaveData<zanthe::TopFloorSaveData>()->magicObjects)
         EXPECT_FALSE(info.isFinished);
     }},
    {"top floor: negative count reads nothing more",
     [](BodyParts& p) { p.topFloor = ByteBuilder().I32(0).I32(-4).bytes(); },
     [](ApplicationDataManager& m) {
       EXPECT_FALSE(m.GetRoomSaveData<zanthe::TopFloorSaveData>()->magicObjects[0].isFinished);
     }},
    {"top floor: unknown type read and dropped",
     [](BodyParts& p) { p.topFloor = Entries(2, 99, true); },
     [](ApplicationDataManager& m) {
       for (const auto& info : m.GetRoomSaveData<zanthe::TopFloorSaveData>()->magicObjects)
         EXPECT_FALSE(info.isFinished);
     }},
    {"laboratory: 50 balloons keep 42, mixes of 100 values keep 42",
     [](BodyParts& p) { p.lab = LabWithBalloons(50, 100); },
     [](ApplicationDataManager& m) {
       auto* lab = m.GetRoomSaveData<zanthe::LabSaveData>();
       ASSERT_EQ(lab->mixes().size(), 42u);
       EXPECT_EQ(lab->mixes()[41].mixItems.size(), 42u);
       EXPECT_EQ(lab->GetSavedMixes()[0].mix.size(), 5u);
       EXPECT_EQ(lab->GetLastAppliedMix().ToString(), "Eye");
       EXPECT_EQ(lab->GetFlaskMix().ToString(), "Pink");
     }},
    {"laboratory: a negative value count is an empty mix",
     [](BodyParts& p) {
       p.lab = ByteBuilder().I32(0).Bool(true).Bool(true).I32(1).I32(-3).Mix({4}).Mix({}).bytes();
     },
     [](ApplicationDataManager& m) {
       auto* lab = m.GetRoomSaveData<zanthe::LabSaveData>();
       ASSERT_EQ(lab->mixes().size(), 1u);
       EXPECT_TRUE(lab->mixes()[0].mixItems.empty());
       EXPECT_EQ(lab->GetLastAppliedMix().ToString(), "Cyan");
     }},
    {"laboratory: values that are no component are dropped",
     [](BodyParts& p) {
       p.lab = ByteBuilder().I32(0).Bool(true).Bool(true).I32(0).Mix({0, 4, -1, 3, 128, 8, 64}).Mix({}).bytes();
     },
     [](ApplicationDataManager& m) {
       EXPECT_EQ(m.GetRoomSaveData<zanthe::LabSaveData>()->GetLastAppliedMix().ToString(), "Cyan, Salt, All");
     }},
    {"player: 20 achievements keep 12 and skip 8",
     [](BodyParts& p) {
       p.achievements = AchievementRecords(20);
       p.puzzles = ByteBuilder().I32(1).Str("Tea").I32(3).bytes();
       p.blobs = ByteBuilder().I32(1).Str("M").Bool(true).Bool(true).bytes();
     },
     [](ApplicationDataManager& m) {
       const auto& player = m.GetCharacterData();
       EXPECT_EQ(player.achievementDataList.size(), 12u);
       ASSERT_EQ(player.puzzleDataList.size(), 1u);
       EXPECT_EQ(player.puzzleDataList[0].puzzleName, "Tea");
       ASSERT_EQ(player.blobUsageData.size(), 1u);
       EXPECT_EQ(player.blobUsageData[0].blobTypeEnum, Achievements::BlobType::M);
     }},
    {"player: 5 puzzles and 4 blobs keep 3 each",
     [](BodyParts& p) {
       ByteBuilder puzzles;
       puzzles.I32(5);
       for (int i = 0; i < 5; ++i) puzzles.Str("P" + std::to_string(i)).I32(i);
       p.puzzles = puzzles.bytes();
       p.blobs = ByteBuilder().I32(4).Str("L").Bool(true).Bool(false).Str("M").Bool(false).Bool(true)
                     .Str("R").Bool(true).Bool(true).Str("whatever: not kept").Bool(true).Bool(true).bytes();
     },
     [](ApplicationDataManager& m) {
       const auto& player = m.GetCharacterData();
       ASSERT_EQ(player.puzzleDataList.size(), 3u);
       EXPECT_EQ(player.puzzleDataList[2], (zanthe::PuzzleData{"P2", 2}));
       EXPECT_EQ(player.blobUsageData.size(), 3u);
     }},
    {"player: negative counts read none",
     [](BodyParts& p) {
       p.achievements = ByteBuilder().I32(-1).bytes();
       p.puzzles = ByteBuilder().I32(INT32_MIN).bytes();
       p.blobs = ByteBuilder().I32(-7).bytes();
     },
     [](ApplicationDataManager& m) {
       EXPECT_TRUE(m.GetCharacterData().achievementDataList.empty());
       EXPECT_TRUE(m.GetCharacterData().puzzleDataList.empty());
     }},
};

TEST_F(SaveBodyTest, CountsAreBoundedAndSurplusRecordsSkipped) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.name);
    BodyParts parts;
    c.edit(parts);
    // A sentinel counter after every list proves the later fields were read from their own bytes.
    parts.counterAndFlag = ByteBuilder().I32(1234).Bool(true).bytes();
    const Bytes bytes = parts.Build();
    engine::BinaryReader reader(bytes);
    std::string error;
    auto body = ApplicationDataManager::ParseAllData(reader, &error);
    ASSERT_TRUE(body.has_value()) << error;
    EXPECT_EQ(body->character.QuillomTransformations, 1234);

    WriteBytes(SavePath(), Compress(parts.Build()));
    Reset();
    ApplicationDataManager manager;
    c.check(manager);
  }
}

struct BadCase {
  const char* name;
  std::function<void(BodyParts&)> edit;
};

const BadCase kBadBodies[] = {
    {"negative balloon count",
     [](BodyParts& p) { p.lab = ByteBuilder().I32(0).Bool(true).Bool(true).I32(-1).Mix({}).Mix({}).bytes(); }},
    {"unknown achievement id",
     [](BodyParts& p) { p.achievements = ByteBuilder().I32(1).Str("puzzleCubes").Bool(true).Bool(true).bytes(); }},
    {"blob type in lower case",
     [](BodyParts& p) { p.blobs = ByteBuilder().I32(1).Str("l").Bool(true).Bool(true).bytes(); }},
    {"blob type by number",
     [](BodyParts& p) { p.blobs = ByteBuilder().I32(1).Str("0").Bool(true).Bool(true).bytes(); }},
    {"body ends inside the blob list",
     [](BodyParts& p) { p.blobs = ByteBuilder().I32(1).Str("L").Bool(true).bytes(); }},
};

TEST_F(SaveBodyTest, BodiesTheFormatForbidsDoNotParse) {
  for (const BadCase& c : kBadBodies) {
    SCOPED_TRACE(c.name);
    BodyParts parts;
    c.edit(parts);
    const Bytes bytes = parts.Build();
    engine::BinaryReader reader(bytes);
    std::string error;
    EXPECT_FALSE(ApplicationDataManager::ParseAllData(reader, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(SaveBodyTest, AchievementIdsIgnoreCaseAndKeepTheirStoredText) {
  for (const char* id : {"puzzleCube", "PUZZLECUBE", "PuzzleCube", "puzzlecube"}) {
    SCOPED_TRACE(id);
    BodyParts parts;
    parts.achievements = ByteBuilder().I32(1).Str(id).Bool(true).Bool(false).bytes();
    const Bytes bytes = parts.Build();
    engine::BinaryReader reader(bytes);
    auto body = ApplicationDataManager::ParseAllData(reader);
    ASSERT_TRUE(body.has_value());
    ASSERT_EQ(body->character.achievementDataList.size(), 1u);
    EXPECT_EQ(body->character.achievementDataList[0].achievementEnum,
              Achievements::AchievementsList::puzzleCube);
    EXPECT_EQ(body->character.achievementDataList[0].achievementID, id);
  }
}

TEST_F(SaveBodyTest, BytesAfterThePlayerRecordAreIgnored) {
  BodyParts parts;
  Bytes body = parts.Build();
  body.insert(body.end(), {0xde, 0xad, 0xbe, 0xef});
  engine::BinaryReader reader(body);
  EXPECT_TRUE(ApplicationDataManager::ParseAllData(reader).has_value());
}

}  // namespace
