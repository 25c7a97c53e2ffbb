#pragma once
// An HTTP POST sent in the background and moved on once per frame by the frame loop (at frame
// start), so no frame ever waits on the network. A routine yields on the operation Send returns:
//
//   WebRequest request = WebRequest::Post(url, body, "application/json");
//   co_await WaitForAsync(request.Send());
//   if (request.error().empty()) Use(request.text());
//
// Ownership: the WebRequest owns its transfer. Destroying it (a routine that is stopped destroys
// its locals) aborts a transfer still in flight, so no request outlives its owner.
//
// Safety: https is sent with the peer's certificate and host name checked. Plain http goes only
// to a loopback address (127.0.0.0/8, localhost, [::1]); any other plain-http address, and any
// other scheme, is refused before a byte is sent. Redirects are not followed.
//
// Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/async_operation.h"

namespace engine {

struct WebHeader {
  std::string name;
  std::string value;
  bool operator==(const WebHeader&) const = default;
};

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, Aborted };

namespace detail {
struct WebTransfer;
}

class WebRequest {
 public:
  static constexpr float kDefaultTimeout = 30.0f;  // seconds, the whole exchange

  // A POST of body, sent byte for byte, with the header "Content-Type: <contentType>".
  static WebRequest Post(std::string url, std::string body, std::string contentType);

  WebRequest();  // no request: done, with an error
  ~WebRequest();
  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Before Send; seconds > 0. Other values are refused with an error log.
  void SetTimeout(float seconds);
  float timeout() const;

  // Starts the transfer (once; later calls return the same operation). A refused address ends
  // at once with an error and sends nothing.
  std::shared_ptr<const AsyncOperation> Send();
  // Ends the request (result Aborted): a transfer in flight stops, an unsent one is never sent.
  // Nothing once done.
  void Abort();

  bool isDone() const;
  WebRequestResult result() const;
  // Empty on success. "HTTP/1.1 <code> <reason>" for a status of 400 or more; the transfer's
  // own error text otherwise (refused address, connection, time-out, abort).
  const std::string& error() const;
  // The HTTP status; 0 while none was received.
  long responseCode() const;
  const std::string& text() const;
  // The final response's header lines, in order, repeated names kept.
  const std::vector<WebHeader>& responseHeaders() const;
  const std::string& url() const;

  // Frame start: moves every transfer on without waiting; completes the finished ones.
  static void PollAll();
  // Transfers in flight (sent, not done).
  static std::size_t ActiveCount();
  // Aborts every transfer in flight (a fresh process).
  static void AbortAll();

 private:
  explicit WebRequest(std::shared_ptr<detail::WebTransfer> transfer);
  std::shared_ptr<detail::WebTransfer> transfer_;
};

// True for an address curl would send plain http to without leaving this machine.
bool IsLoopbackHost(const std::string& host);

}  // namespace engine
