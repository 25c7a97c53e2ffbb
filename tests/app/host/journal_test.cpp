/*
 * Logs two messages through a Journal into a temporary file and checks that line breaks inside a
 * message are written as visible escapes, keeping one line per message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/host/journal.h"
#include "engine/base/log.h"

namespace app {
namespace {

std::string Written(std::FILE* f) {
  // Writing left the position at the end; C also requires a reposition between writing and reading
  // one stream.
  std::rewind(f);
  std::string text;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) text += static_cast<char>(c);
  return text;
}

TEST(JournalTest, AMessageWithLineBreaksIsOneJournalLine) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  engine::Debug::SetMainThread();
  {
    Journal journal(f);
    engine::Debug::Log("Could not download config data.\n-> No response headers. \r\n->Actual Error: refused");
    engine::Debug::Log("next");
    EXPECT_EQ(journal.lines(), 2);
  }
  const std::string text = Written(f);
  std::fclose(f);
  const std::size_t first = text.find('\n');
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.substr(0, first).find("data.\\n-> No response headers. \\r\\n->Actual Error: refused"),
            std::string::npos)
      << text;
  EXPECT_NE(text.substr(first + 1).find("next\n"), std::string::npos) << text;
  // The second line break is the file's last character, so there are exactly two.
  EXPECT_EQ(text.find('\n', first + 1), text.size() - 1) << text;
}

}  // namespace
}  // namespace app
