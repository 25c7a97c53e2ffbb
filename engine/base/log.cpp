/*
 * Routes each message through Write: threaded listeners get it on the calling thread, and main
 * listeners get it at once when the caller is the main thread, otherwise from a queue that
 * DispatchQueued empties. One mutex guards all the shared state. Listener lists are copied under
 * it and called after it is released, so a listener removed while a delivery runs can still
 * receive that message.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
  Debug::ListenerId id;
  Debug::Listener fn;
};

struct LogState {
  std::mutex mutex;
  std::vector<Entry> mainListeners;
  std::vector<Entry> threadedListeners;
  std::vector<LogMessage> queued;
  Debug::ListenerId nextId = 1;
  // Until SetMainThread is called, the main thread is whichever thread first touched the log,
  // because State builds this on first use.
  std::thread::id mainThread = std::this_thread::get_id();
  bool echoAll = false;
  bool echoWarnings = true;
};

LogState& State() {
  static LogState state;
  return state;
}

std::vector<Debug::Listener> Snapshot(const std::vector<Entry>& entries) {
  std::vector<Debug::Listener> out;
  out.reserve(entries.size());
  for (const auto& e : entries) out.push_back(e.fn);
  return out;
}

void Deliver(const std::vector<Debug::Listener>& listeners, const LogMessage& msg) {
  for (const auto& fn : listeners) fn(msg);
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
void Debug::LogException(std::string_view m) { Write(LogType::Exception, m); }
void Debug::LogAssertion(std::string_view m) { Write(LogType::Assert, m); }

void Debug::Write(LogType type, std::string_view text) {
  LogState& s = State();
  LogMessage msg{std::string(text), std::string(), type};
  std::vector<Listener> threaded;
  std::vector<Listener> main;
  bool onMain = false;
  bool echo = false;
  {
    std::lock_guard lock(s.mutex);
    threaded = Snapshot(s.threadedListeners);
    onMain = std::this_thread::get_id() == s.mainThread;
    if (onMain) {
      main = Snapshot(s.mainListeners);
    } else {
      // Queued even when there are no main listeners yet: one that subscribes before the next
      // DispatchQueued still gets the message.
      s.queued.push_back(msg);
    }
    // Plain Log messages echo only with echoAll; the other four types echo with either flag.
    echo = s.echoAll || (s.echoWarnings && type != LogType::Log);
  }
  if (echo) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.message.c_str());
  Deliver(threaded, msg);
  if (onMain) Deliver(main, msg);
}

Debug::ListenerId Debug::SubscribeMain(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.mainListeners.push_back({s.nextId, std::move(listener)});
  // Both lists draw from this one counter, so an id names a single listener across the two and
  // Unsubscribe can search both.
  return s.nextId++;
}

Debug::ListenerId Debug::SubscribeThreaded(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.threadedListeners.push_back({s.nextId, std::move(listener)});
  return s.nextId++;
}

void Debug::Unsubscribe(ListenerId id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.mainListeners, [id](const Entry& e) { return e.id == id; });
  std::erase_if(s.threadedListeners, [id](const Entry& e) { return e.id == id; });
}

void Debug::DispatchQueued() {
  LogState& s = State();
  std::vector<LogMessage> queued;
  std::vector<Listener> main;
  {
    std::lock_guard lock(s.mutex);
    // The swap empties the shared queue in one step, so what another thread logs during the
    // delivery waits for the next call.
    queued.swap(s.queued);
    main = Snapshot(s.mainListeners);
  }
  for (const auto& msg : queued) Deliver(main, msg);
}

void Debug::SetMainThread() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.mainThread = std::this_thread::get_id();
}

void Debug::SetEcho(bool echoAll, bool echoWarnings) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echoAll = echoAll;
  s.echoWarnings = echoWarnings;
}

}  // namespace engine
