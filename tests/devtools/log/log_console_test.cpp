/*
 * Checks the console from a logged message to its row on screen, and the separate log handler.
 * Messages may come from any thread; they wait until a frame on the main thread turns them into
 * rows, so the tests log, run a frame and then read the rows. The console keeps messages only
 * while it is shown, which is why the fixture opens it before the test body.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "devtools/log/log_entry.h"
#include "devtools/log/log_handler.h"
#include "devtools/log/log_viewer.h"
#include "tests/devtools/devtools_fixture.h"

namespace devtools_test {
namespace {

using zanthe::LogEntry;
using zanthe::LogViewer;

class LogConsoleTest : public DevtoolsTest {
 protected:
  void SetUp() override {
    Install();
    manager->ToggleLogger();
    viewer = manager->Logger->GetComponent<LogViewer>();
    ASSERT_NE(viewer, nullptr);
  }
  // Rows are held by handles that can go null when the row object is destroyed; a placeholder
  // keeps the texts in step with the rows.
  std::vector<std::string> RowTexts() const {
    std::vector<std::string> texts;
    for (const auto& row : viewer->rows()) texts.push_back(row ? row->text->text : "(gone)");
    return texts;
  }
  LogViewer* viewer = nullptr;
};

TEST_F(LogConsoleTest, MessagesFromSeveralThreadsAllBecomeRowsInTheirOwnOrder) {
  constexpr int kThreads = 4;
  // 4 x 100 messages stay under the limit of 500 rows, so none of the writers' messages is pushed
  // out.
  constexpr int kEach = 100;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) engine::Debug::Log("w" + std::to_string(t) + " " + std::to_string(i));
    });
  }
  for (int f = 0; f < 20; ++f) Frame();  // the main thread reads while they write
  for (std::thread& w : writers) w.join();
  // Picks up what was logged after the last of the 20 frames.
  Frame();
  const std::vector<std::string> rows = RowTexts();
  for (int t = 0; t < kThreads; ++t) {
    std::vector<int> order;
    for (const std::string& r : rows) {
      // The prefix "w0 " is three characters long, so substr(3) starts at the number; this holds
      // for one-digit writers. The order between writers is left open.
      if (r.rfind("w" + std::to_string(t) + " ", 0) == 0) order.push_back(std::stoi(r.substr(3)));
    }
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kEach)) << "writer " << t;
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  }
}

TEST_F(LogConsoleTest, AWorkerThreadsMessageShowsInTheNextFrameWithItsTypeAndTrace) {
  std::thread worker([] { engine::Debug::LogWarning("from the worker"); });
  // Joining before the frame makes sure that the message has been logged when the frame reads it.
  worker.join();
  Frame();
  ASSERT_FALSE(viewer->rows().empty());
  LogEntry* row = viewer->rows().back().Get();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text->text, "from the worker");
  EXPECT_EQ(LogEntry::selectedLogEntry(), row) << "the newest row is selected";
  EXPECT_EQ(viewer->StackTraceText->text, row->stackTraceString);
  EXPECT_NE(row->background->color, row->errorColor) << "a warning is not an error row";
}

TEST_F(LogConsoleTest, OnlyTheNewest500MessagesAndRowsAreKept) {
  for (int i = 0; i < 600; ++i) engine::Debug::Log("m" + std::to_string(i));
  Frame();
  EXPECT_EQ(LogViewer::messageCount(), LogViewer::MAX_MESSAGES);
  const std::vector<std::string> rows = RowTexts();
  ASSERT_EQ(rows.size(), LogViewer::MAX_MESSAGES);
  // 600 messages less the 500 kept drop m0 to m99, so the oldest row is m100.
  EXPECT_EQ(rows.front(), "m100");
  EXPECT_EQ(rows.back(), "m599");
  engine::Debug::Log("one more");
  Frame();
  EXPECT_EQ(viewer->rows().size(), LogViewer::MAX_MESSAGES);
  EXPECT_EQ(RowTexts().back(), "one more");
}

TEST_F(LogConsoleTest, PlainMessagesLeaveTheListClosedAndAnErrorOpensIt) {
  Tap("Logger/Open");  // the player closes the list
  EXPECT_FALSE(viewer->toggleOpen->isOn());
  EXPECT_FALSE(viewer->contentGroup->activeSelf());
  for (int i = 0; i < 5; ++i) engine::Debug::Log("plain");
  Frame();
  EXPECT_FALSE(viewer->contentGroup->activeSelf());
  // The error stands between two plain messages, so it is the second row from the end, and the
  // plain one after it must not close the list again.
  engine::Debug::Log("plain");
  engine::Debug::LogError("broken");
  engine::Debug::Log("plain again");
  Frame();
  EXPECT_TRUE(viewer->toggleOpen->isOn());
  EXPECT_TRUE(viewer->contentGroup->activeSelf());
  EXPECT_EQ(viewer->rows()[viewer->rows().size() - 2]->background->color, viewer->rows().back()->errorColor);
}

TEST_F(LogConsoleTest, MessagesLoggedWhileTheConsoleIsHiddenAreNotKept) {
  manager->ToggleLogger();
  engine::Debug::Log("unseen");
  manager->ToggleLogger();
  engine::Debug::Log("seen");
  Frame();
  EXPECT_EQ(RowTexts().back(), "seen");
  // The fixture's own subscription did receive the message, so its absence from the rows is the
  // console's doing.
  EXPECT_EQ(LoggedCount("unseen"), 1);
  for (const std::string& r : RowTexts()) EXPECT_NE(r, "unseen");
}

// The space after each marker also ends the hex escape, which would otherwise take in the a of
// "a()". An empty trace still gives one marker, while the carriage return and the trailing
// newlines add none.
TEST(LogEntryTest, AStackTraceIsBulletedWithNoEmptyBulletAtItsEnd) {
  struct Case {
    std::string trace, shown;
  } cases[] = {
      {"", "\xE2\x80\xA2 "},
      {"a()", "\xE2\x80\xA2 a()"},
      {"a()\nb()\r\n\n", "\xE2\x80\xA2 a()\n\xE2\x80\xA2 b()"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogEntry::FormatStackTrace(c.trace), c.shown) << c.trace;
}

class LogHandlerTest : public DevtoolsTest {};

TEST_F(LogHandlerTest, InitCalledTwiceSubscribesTheHandlerOnce) {
  EXPECT_FALSE(zanthe::LogHandler::isInited());
  zanthe::LogHandler::Init();
  zanthe::LogHandler::Init();
  EXPECT_TRUE(zanthe::LogHandler::isInited());
  // The counter is compared with its earlier value; a handler subscribed twice would raise it by
  // 2. It rises within the Log call, with no frame run.
  const auto before = zanthe::LogHandler::messagesHandled();
  engine::Debug::Log("once");
  EXPECT_EQ(zanthe::LogHandler::messagesHandled(), before + 1);
}

TEST_F(LogHandlerTest, TheAppDataNamesTheSceneAndTheTime) {
  BootLevels(2);
  const std::string data = zanthe::LogHandler::GetAdditionalAppData();
  // The time in the middle varies, so only the start and the end of the text are compared.
  EXPECT_EQ(data.rfind("Current scene: Lobby\nTime spent in app: ", 0), 0u) << data;
  EXPECT_EQ(data.substr(data.size() - 2), "\n\n");
}

}  // namespace
}  // namespace devtools_test
