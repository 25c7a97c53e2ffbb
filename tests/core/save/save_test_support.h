#pragma once
// Shared by the save tests: a scratch persistent folder and settings file per test, a log
// recorder, and a byte builder that lays bodies out by hand (independent of the engine's writer).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/application_data_manager.h"
#include "core/save/data_manager.h"
#include "core/save/file_paths.h"
#include "core/save/lab_mix.h"
#include "platform/tracking.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/lz4_plugin.h"
#include "engine/platform/player_prefs.h"

namespace save_test {

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields, one-byte bools, 7-bit length-prefixed strings: the body's rules.
class ByteBuilder {
 public:
  ByteBuilder& I32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  ByteBuilder& Bool(bool value) { return Byte(value ? 1 : 0); }
  ByteBuilder& Byte(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  ByteBuilder& Varint(std::uint32_t value) {
    while (value >= 0x80) {
      bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
      value >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  ByteBuilder& Str(std::string_view text) {
    Varint(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  ByteBuilder& Mix(std::initializer_list<std::int32_t> values) {
    I32(static_cast<std::int32_t>(values.size()));
    for (std::int32_t v : values) I32(v);
    return *this;
  }
  ByteBuilder& Raw(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// The sections of a valid body, each replaceable, so a test changes only what it is about.
struct BodyParts {
  Bytes topFloor = ByteBuilder().I32(0).I32(3).I32(1).Bool(false).I32(2).Bool(false).I32(3).Bool(false).bytes();
  Bytes lab = ByteBuilder().I32(0).Bool(true).Bool(true).I32(0).Mix({4, 4}).Mix({}).bytes();
  Bytes kitchen = ByteBuilder().I32(0).bytes();
  Bytes basement = ByteBuilder().I32(0).bytes();
  Bytes counterAndFlag = ByteBuilder().I32(0).Bool(false).bytes();
  Bytes achievements = ByteBuilder().I32(0).bytes();
  Bytes puzzles = ByteBuilder().I32(0).bytes();
  Bytes blobs = ByteBuilder().I32(0).bytes();

  Bytes Build(std::int32_t version = 1) const {
    return ByteBuilder()
        .I32(version)
        .Raw(topFloor)
        .Raw(lab)
        .Raw(kitchen)
        .Raw(basement)
        .Raw(counterAndFlag)
        .Raw(achievements)
        .Raw(puzzles)
        .Raw(blobs)
        .bytes();
  }
};

inline Bytes Compress(const Bytes& body) {
  Bytes out(static_cast<std::size_t>(engine::LZ4Plugin::CompressBound(static_cast<int>(body.size()))) + 16);
  const int n = engine::LZ4Plugin::CompressBuffer(body.data(), static_cast<int>(body.size()), out.data(),
                                                  static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

inline std::optional<Bytes> Decompress(const Bytes& block) {
  Bytes out(zanthe::OmbrixStorage::DataManager::bufferSize);
  const int n = engine::LZ4Plugin::DecompressBuffer(block.data(), static_cast<int>(block.size()),
                                                    out.data(), static_cast<int>(out.size()));
  if (n <= 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::optional<Bytes> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes BodyOf(const zanthe::ApplicationDataManager& manager) {
  engine::MemoryStream stream;
  engine::BinaryWriter writer(stream);
  manager.SaveAllData(writer);
  const auto data = stream.Data();
  return Bytes(data.begin(), data.end());
}

// The body the reader gives for path (backup fallback included), or nothing.
inline std::optional<Bytes> ReadBody(const std::string& path, bool backup = false) {
  auto reader = zanthe::OmbrixStorage::DataManager::ReaderFromCompressedFile(path, backup);
  if (!reader) return std::nullopt;
  return reader->ReadBytes(reader->Remaining());
}

// A fresh persistent folder and settings file; the manager, hooks and records are reset on
// both sides of every test.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zanthe-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    previousPersistent_ = engine::Application::persistentDataPath();
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(root_ + "/data"));
    engine::PlayerPrefs::SetStoragePath(root_ + "/settings.json");
    engine::Application::SetIsPlaying(true);
    Reset();
    engine::Debug::SetEcho(false, false);
    listener_ = engine::Debug::SubscribeThreaded([this](const engine::LogMessage& m) {
      std::lock_guard lock(mutex_);
      if (m.type == engine::LogType::Warning) warnings_.push_back(m.message);
    });
  }

  void TearDown() override {
    engine::Debug::Unsubscribe(listener_);
    engine::Debug::SetEcho(false, true);
    Reset();
    engine::PlayerPrefs::SetStoragePath("");
    engine::Application::SetPersistentDataPath(previousPersistent_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  static void Reset() {
    zanthe::ApplicationDataManager::ReleaseInstance();
    zanthe::ApplicationDataManager::reloadActiveScene = nullptr;
    zanthe::OmbrixStorage::DataManager::SetWriteStepHook(nullptr);
    const std::string path = zanthe::FilePaths::ApplicationSaveData();
    auto& pool = zanthe::OmbrixStorage::DataManager::fileStreamPool();
    pool.ReleaseStream(path);
    pool.ReleaseStream(zanthe::OmbrixStorage::DataManager::BackupPathFromPath(path));
    zanthe::Tracking::ClearSentEvents();
  }

  std::string SavePath() const { return zanthe::FilePaths::ApplicationSaveData(); }
  std::string BackupPath() const { return SavePath() + ".bak"; }
  std::string DataFolder() const { return root_ + "/data"; }

  std::vector<std::string> Warnings() {
    std::lock_guard lock(mutex_);
    return warnings_;
  }
  int CountWarnings(std::string_view text) {
    int n = 0;
    for (const std::string& w : Warnings()) n += w == text ? 1 : 0;
    return n;
  }
  void ClearWarnings() {
    std::lock_guard lock(mutex_);
    warnings_.clear();
  }

  std::string root_;

 private:
  std::string previousPersistent_;
  engine::Debug::ListenerId listener_ = 0;
  std::mutex mutex_;
  std::vector<std::string> warnings_;
};

}  // namespace save_test
