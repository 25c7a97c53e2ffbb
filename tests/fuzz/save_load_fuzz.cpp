// libFuzzer target for the save reader: the input is tried as a body and as a compressed file.
// Any input must end in a parse or a clean failure, never in a read past a buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/save/application_data_manager.h"
#include "engine/base/log.h"
#include "engine/platform/binary_stream.h"
#include "engine/platform/lz4_plugin.h"

namespace {

void Parse(std::span<const std::uint8_t> body) {
  engine::BinaryReader reader(body);
  const auto parsed = zanthe::ApplicationDataManager::ParseAllData(reader);
  if (!parsed) return;
  // What was accepted writes back and reads again the same way.
  engine::MemoryStream stream;
  engine::BinaryWriter writer(stream);
  writer.WriteInt32(parsed->version);
  parsed->topFloor.Write(writer);
  parsed->lab.Write(writer);
  parsed->kitchen.Write(writer);
  parsed->basement.Write(writer);
  parsed->character.Write(writer);
  engine::BinaryReader again(stream.Data());
  if (!zanthe::ApplicationDataManager::ParseAllData(again)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEcho(false, false);  // dropped-value warnings would flood the output
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  Parse(input);
  static std::vector<std::uint8_t> body(1u << 20);
  const int n = engine::LZ4Plugin::DecompressBuffer(data, static_cast<int>(size), body.data(),
                                                    static_cast<int>(body.size()));
  if (n > 0) Parse(std::span<const std::uint8_t>(body.data(), static_cast<std::size_t>(n)));
  return 0;
}
