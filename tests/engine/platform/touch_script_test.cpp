/*
 * Checks the text format for scripted input from both ends: which lines turn into events, and
 * which message a bad line gives. Most tests hand text straight to Parse and then look at the
 * event list or the error string. One goes through real files with Load, and one plays a parsed
 * script through Input frame by frame to see its host lines arrive in the HostCallbacks queue.
 * Input and HostCallbacks keep global state, so that test clears both before it plays. Key names
 * get a test of their own because key lines in a script are looked up by name.
 */
#include "engine/platform/touch_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/host_callbacks.h"
#include "engine/platform/input.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

TEST(TouchScriptTest, ParsesTouchesKeysCommentsAndBlankLines) {
  const auto script = TouchScript::Parse(
      "# a tap, then the back key\n"
      "\n"
      "0.0 0 began 100 200\r\n"
      "  0.05\t0 moved 110.5 -4   # trailing comment\n"
      "0.1 0 ended 110.5 -4\n"
      "0.1 1 cancelled 1 2\n"
      "1 key Escape down\n"
      "1.5 key alpha1 up");
  ASSERT_TRUE(script.has_value());
  const auto& e = script->events();
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[0].touch.phase, TouchPhase::Began);
  // This line ends in "\r\n", so a match here also shows that the carriage return is not taken as
  // part of the last number.
  EXPECT_EQ(e[0].touch.position, Vector2(100, 200));
  EXPECT_FLOAT_EQ(e[1].time, 0.05f);
  EXPECT_EQ(e[1].touch.position, Vector2(110.5f, -4));
  EXPECT_EQ(e[2].touch.phase, TouchPhase::Ended);
  EXPECT_EQ(e[3].touch.fingerId, 1);
  // The script spells this phase "cancelled" while the enum spells it Canceled.
  EXPECT_EQ(e[3].touch.phase, TouchPhase::Canceled);
  EXPECT_TRUE(e[4].isKey);
  EXPECT_EQ(e[4].key, KeyCode::Escape);
  EXPECT_TRUE(e[4].down);
  // The script says "alpha1" in lower case, so key names match whatever their case. Phases do not:
  // "Began" is an error further down.
  EXPECT_EQ(e[5].key, KeyCode::Alpha1);
  EXPECT_FALSE(e[5].down);
  // The duration is the time of the last event, here 1.5, from a line with no newline after it.
  EXPECT_FLOAT_EQ(script->duration(), 1.5f);
}

TEST(TouchScriptTest, HostLinesPostTheirCallBackWhenTheirTimeComes) {
  auto script = TouchScript::Parse(
      "0.5 host OmbrixVorlix OnParentsTap\n"
      "0.5 0 began 10 20\n"
      "1 host Native OnPromoTap https://example.org/page");
  ASSERT_TRUE(script.has_value());
  ASSERT_EQ(script->events().size(), 3u);
  // A host line without an argument holds nullopt, which stays distinct from an argument that is
  // present.
  EXPECT_EQ(script->events()[0].host, (HostCallback{"OmbrixVorlix", "OnParentsTap", std::nullopt}));
  EXPECT_FALSE(script->events()[1].host.has_value());
  EXPECT_EQ(script->events()[2].host, (HostCallback{"Native", "OnPromoTap", "https://example.org/page"}));

  Input::Reset();
  HostCallbacks::Clear();
  Input::PlayScript(std::move(*script));
  // The first events are due at 0.5, so a frame at 0.25 posts nothing.
  Input::BeginFrame(0.25f);
  EXPECT_EQ(HostCallbacks::QueuedCount(), 0u);
  Input::BeginFrame(0.5f);
  EXPECT_EQ(Input::touchCount(), 1);  // the touch beside it still goes to Input
  Input::BeginFrame(1.0f);
  std::vector<HostCallback> posted;
  // Posting only queues the calls. Nothing was delivered in the frames before, so this one
  // delivery hands over both, in script order.
  HostCallbacks::DeliverQueued([&](const HostCallback& c) {
    posted.push_back(c);
    return HostDelivery::Delivered;
  });
  EXPECT_EQ(posted, (std::vector<HostCallback>{{"OmbrixVorlix", "OnParentsTap", std::nullopt},
                                               {"Native", "OnPromoTap", "https://example.org/page"}}));
  Input::Reset();
}

TEST(TouchScriptTest, EmptyOrCommentOnlyTextIsAnEmptyScript) {
  for (const char* text : {"", "\n\n", "# nothing\n   # more\n"}) {
    const auto script = TouchScript::Parse(text);
    ASSERT_TRUE(script.has_value()) << text;
    EXPECT_TRUE(script->empty());
  }
}

TEST(TouchScriptTest, ErrorsNameTheLine) {
  // Each pair is a script and the start of the message it must give. Numbers have to be finite and
  // fit a float, so "nan" and 1e99 are refused although a plain number parser may accept them.
  // Time may stand still between lines, as the two events at 0.1 in the first test show, but going
  // from 1 to 0.5 is an error on the second line.
  const std::pair<const char*, const char*> cases[] = {
      {"0 0 began 1 2\nbad 0 began 1 2", "line 2: bad time"},
      {"-1 0 began 1 2", "line 1: bad time"},
      {"nan 0 began 1 2", "line 1: bad time"},
      {"1e99 0 began 1 2", "line 1: bad time"},
      {"0 0 began 1", "line 1: expected \"time finger phase x y\""},
      {"0 0 began 1 2 3", "line 1: expected"},
      {"#\n#\n0 x began 1 2", "line 3: bad finger id"},
      {"0 -2 began 1 2", "line 1: bad finger id"},
      {"0 0 pressed 1 2", "line 1: unknown phase"},
      {"0 0 Began 1 2", "line 1: unknown phase"},
      {"0 0 began 1 inf", "line 1: bad position"},
      {"0 0 began 1 2px", "line 1: bad position"},
      {"0 key Escape", "line 1: expected \"time key NAME down|up\""},
      {"0 key Nope down", "line 1: unknown key"},
      {"0 key None down", "line 1: unknown key"},
      {"0 key Escape pressed", "line 1: expected down or up"},
      {"1 0 began 1 2\n0.5 0 ended 1 2", "line 2: time goes back"},
      {"0 host OmbrixVorlix", "line 1: expected \"time host OBJECT METHOD [ARGUMENT]\""},
      {"0 host OmbrixVorlix OnPromoTap one two", "line 1: expected \"time host"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(TouchScript::Parse(text, &error).has_value()) << text;
    EXPECT_EQ(error.rfind(expected, 0), 0u) << "text: " << text << "\nerror: " << error;
  }
}

TEST(TouchScriptTest, OverlongTokensAreCutInErrors) {
  const std::string token(100000, '7');
  // The long token takes a different field in each line: time, finger id, phase, x, key name and
  // key direction. Each field builds its own message, so each has to do the cutting.
  const std::string lines[] = {
      token + "x 0 began 1 2",     "0 " + token + "x began 1 2", "0 0 " + token + " 1 2",
      "0 0 began " + token + "x 2", "0 key " + token + " down",   "0 key Escape " + token,
  };
  for (const std::string& line : lines) {
    std::string error;
    EXPECT_FALSE(TouchScript::Parse(line, &error).has_value());
    EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
    // The message keeps the first 32 characters and then gives the full length. That length is
    // 100000, or 100001 where an "x" was added, and "(1000" is the start of both.
    EXPECT_NE(error.find("\"" + token.substr(0, 32) + "...\" (1000"), std::string::npos) << error.substr(0, 300);
  }
}

TEST(TouchScriptTest, LoadReadsAFileAndNamesItInErrors) {
  test_support::TempDir tmp;
  ASSERT_TRUE(Files::WriteTextAtomic(tmp / "ok.txt", "0 0 began 1 2\n"));
  ASSERT_TRUE(Files::WriteTextAtomic(tmp / "bad.txt", "0 0 began 1 2\nzzz\n"));
  EXPECT_TRUE(TouchScript::Load(tmp / "ok.txt").has_value());
  std::string error;
  EXPECT_FALSE(TouchScript::Load(tmp / "bad.txt", &error).has_value());
  // Load puts the file name in front of the line message that Parse gives.
  EXPECT_NE(error.find("bad.txt: line 2"), std::string::npos) << error;
  EXPECT_FALSE(TouchScript::Load(tmp / "missing.txt", &error).has_value());
  EXPECT_NE(error.find("missing.txt: No such file or directory"), std::string::npos) << error;
}

TEST(KeyCodeTest, EveryKeyHasANameThatParsesBack) {
  // The cast needs key codes to run from 0 to kKeyCodeCount - 1 without a gap. A key added to the
  // enum without a name fails here.
  for (int i = 0; i < kKeyCodeCount; ++i) {
    const auto key = static_cast<KeyCode>(i);
    ASSERT_NE(KeyCodeName(key), nullptr) << i;
    EXPECT_EQ(ParseKeyCode(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  EXPECT_STREQ(KeyCodeName(KeyCode::Escape), "Escape");
  EXPECT_STREQ(KeyCodeName(KeyCode::Alpha9), "Alpha9");
  EXPECT_STREQ(KeyCodeName(KeyCode::Menu), "Menu");
  EXPECT_EQ(ParseKeyCode("space"), KeyCode::Space);
  EXPECT_FALSE(ParseKeyCode("").has_value());
}

}  // namespace
}  // namespace engine
