/*
 * Moves log messages from any thread into rows on the main thread. HandleLog appends to three
 * parallel static lists under the lock; Update copies the new ones out through TakePending, then
 * builds rows, trims, selects the newest and scrolls with the lock released. Each message has a
 * running number, firstIndex_ plus its place in the lists, and entries is the next number this
 * console has to show.
 */
#include "devtools/log/log_viewer.h"

#include <algorithm>

#include "devtools/log/log_entry.h"
#include "engine/object/transform.h"
#include "engine/scene/instantiate.h"

namespace zanthe {
namespace {

bool IsErrorLike(engine::LogType type) {
  return type == engine::LogType::Error || type == engine::LogType::Assert || type == engine::LogType::Exception;
}

}  // namespace

void LogViewer::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
  std::lock_guard<std::mutex> lock(lockObject);
  logList.push_back(logString);
  stackList.push_back(stackTrace);
  typeList.push_back(type);
  // The three lists are popped together so that one position still means one message, and
  // firstIndex_ grows so that the remaining messages keep their numbers.
  while (logList.size() > MAX_MESSAGES) {
    logList.pop_front();
    stackList.pop_front();
    typeList.pop_front();
    ++firstIndex_;
  }
}

std::size_t LogViewer::messageCount() {
  std::lock_guard<std::mutex> lock(lockObject);
  return logList.size();
}

void LogViewer::ResetForTests() {
  std::lock_guard<std::mutex> lock(lockObject);
  logList.clear();
  stackList.clear();
  typeList.clear();
  firstIndex_ = 0;
}

void LogViewer::OnEnable() {
  subscription_ = engine::Debug::SubscribeThreaded(
      [](const engine::LogMessage& m) { HandleLog(m.message, m.stackTrace, m.type); });
}

void LogViewer::OnDisable() {
  engine::Debug::Unsubscribe(subscription_);
  subscription_ = 0;
}

std::vector<LogViewer::Pending> LogViewer::TakePending() {
  std::vector<Pending> pending;
  std::lock_guard<std::mutex> lock(lockObject);
  const std::int64_t end = firstIndex_ + static_cast<std::int64_t>(logList.size());
  // Starting at the larger number skips messages dropped before they were read: with entries 100,
  // firstIndex_ 150 and 500 held, it takes 150 to 649 and entries becomes 650.
  for (std::int64_t i = std::max(entries, firstIndex_); i < end; ++i) {
    const auto at = static_cast<std::size_t>(i - firstIndex_);
    pending.push_back({logList[at], stackList[at], typeList[at]});
  }
  entries = end;
  return pending;
}

void LogViewer::Update() {
  const std::vector<Pending> pending = TakePending();
  // Without new messages the selection and the scroll position stay as they are.
  if (pending.empty()) return;
  bool errorArrived = false;
  // AddRow stands first because || would otherwise skip the call, and so the row, after the first
  // error.
  for (const Pending& message : pending) errorArrived = AddRow(message) || errorArrived;
  while (rows_.size() > MAX_MESSAGES) {
    if (LogEntry* oldest = rows_.front().Get()) engine::Object::Destroy(oldest->gameObject());
    rows_.pop_front();
  }
  if (LogEntry* newest = rows_.empty() ? nullptr : rows_.back().Get()) newest->SetStackTraceText();
  ScrollToNewest();
  if (errorArrived) {
    if (toggleOpen) toggleOpen->SetIsOn(true);
    if (contentGroup) contentGroup->SetActive(true);
  }
}

bool LogViewer::AddRow(const Pending& message) {
  const bool error = IsErrorLike(message.type);
  // The result is still returned when no row can be made, so an error opens the console anyway.
  if (!rowTemplate || !Content) return error;
  engine::GameObject* row = engine::Instantiate(rowTemplate.Get(), Content->transform());
  if (row == nullptr) return error;
  row->SetActive(true);
  engine::Sprite* icon = error ? Error.Get() : message.type == engine::LogType::Warning ? Warning.Get() : Log.Get();
  if (LogEntry* entry = row->GetComponent<LogEntry>()) {
    entry->Setup(message.message, icon, error, StackTraceText.Get(), message.stackTrace);
    rows_.emplace_back(entry);
  } else {
    engine::Object::Destroy(row);
  }
  return error;
}

void LogViewer::ScrollToNewest() {
  // The list grows down from the top of its view; it moves up so that the newest row is last
  // in view.
  engine::RectTransform* content = Content.Get();
  if (content == nullptr) return;
  engine::RectTransform* view = content->transform()->parent() != nullptr
                                    ? content->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>()
                                    : nullptr;
  // Thirty rows of 18 make 540; in a view 400 high y becomes -140, while a list that fits gets 0.
  const float height = rowHeight * static_cast<float>(rows_.size());
  content->sizeDelta.y = height;
  const float viewHeight = view != nullptr ? view->rect().height : height;
  content->anchoredPosition.y = std::min(0.0f, viewHeight - height);
}

}  // namespace zanthe
