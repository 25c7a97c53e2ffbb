#pragma once
// The log console: the engine's log messages as rows with an icon by type; the newest row is
// selected and its stack trace shown; an error opens the console. Messages may come from any
// thread while the console is enabled: they are appended under one lock and turned into rows
// on the main thread. Only the newest MAX_MESSAGES messages and rows are kept.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace zanthe {

class LogEntry;

class LogViewer : public engine::Behaviour {
  ENGINE_OBJECT(LogViewer, engine::Behaviour)

 public:
  static constexpr std::size_t MAX_MESSAGES = 500;

  engine::Handle<engine::RectTransform> Content;
  engine::Handle<engine::Sprite> Log, Warning, Error;
  engine::Handle<engine::GameObject> rowTemplate;  // carries a LogEntry
  engine::Handle<engine::Text> StackTraceText;
  engine::Handle<engine::Toggle> toggleOpen;
  engine::Handle<engine::GameObject> contentGroup;
  // Height of one row, for the list's size.
  float rowHeight = 18.0f;

  // Any thread, while the console is enabled.
  static void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);

  // Rows now under Content, oldest first.
  const std::deque<engine::Handle<LogEntry>>& rows() const { return rows_; }
  // Messages held in the lists (at most MAX_MESSAGES).
  static std::size_t messageCount();

  // Tests and the program start afresh.
  static void ResetForTests();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Pending {
    std::string message;
    std::string stackTrace;
    engine::LogType type;
  };
  // Under the lock: the messages not yet turned into rows.
  std::vector<Pending> TakePending();
  // Returns whether the message is error-like.
  bool AddRow(const Pending& message);
  void ScrollToNewest();

  engine::Debug::ListenerId subscription_ = 0;
  std::int64_t entries = 0;  // messages turned into rows, counted since the start
  std::deque<engine::Handle<LogEntry>> rows_;

  static inline std::mutex lockObject;
  static inline std::deque<std::string> logList;
  static inline std::deque<std::string> stackList;
  static inline std::deque<engine::LogType> typeList;
  static inline std::int64_t firstIndex_ = 0;  // the count of messages dropped from the lists' front
};

}  // namespace zanthe
