// Start-up calls that have nothing to do in this engine run, and leave the frame as it was.
#include "engine/render/screen_clear.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/log.h"
#include "engine/loop/process_services.h"
#include "engine/loop/runtime.h"
#include "engine/platform/engine_telemetry.h"
#include "engine/render/graphics.h"

namespace engine {
namespace {

TEST(StartUpNoOpsTest, ClearingToWhiteAndOptingOutOfTelemetryRunBetweenFramesAndChangeNothing) {
  ProcessServices services;
  Runtime runtime;
  std::vector<std::string> logged;
  const auto id = Debug::SubscribeMain([&logged](const LogMessage& m) { logged.push_back(m.message); });
  runtime.Frame(1.0f / 60.0f);
  ScreenClear::ClearToWhite();
  ScreenClear::Clear(true, true, Color::Black());
  EngineTelemetry::OptOut();
  runtime.Frame(1.0f / 60.0f);
  Debug::Unsubscribe(id);
  EXPECT_FALSE(EngineTelemetry::isReporting());
  EXPECT_TRUE(Graphics::pending().empty());
  EXPECT_TRUE(Graphics::lastFrame().empty());
  EXPECT_TRUE(logged.empty()) << logged.front();
}

}  // namespace
}  // namespace engine
