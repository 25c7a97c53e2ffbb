/*
 * Runs HTTP POST requests through libcurl by polling. WebRequest is the owning handle, WebTransfer
 * holds one request's input, curl handles and outcome, and Client drives the transfers in flight
 * on one multi handle. Send checks and configures the transfer and adds it to the active list;
 * PollAll must then be called repeatedly, since transfers move on and finish only there. Success,
 * failure and abort all go through WebTransfer::End, which frees the curl handles. Nothing here
 * takes a lock, so all calls belong on one thread.
 */
#include "engine/platform/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace detail {

// Shared by the WebRequest and the operation Send returns, so isDone stays answerable after the
// request is gone. curl keeps pointers to it, to body and to errorBuffer, so it must neither move
// nor have its body changed while in flight.
struct WebTransfer final : AsyncOperation {
  std::string url;
  std::string body;
  std::string contentType;
  float timeout = WebRequest::kDefaultTimeout;

  bool sent = false;
  bool done = false;
  WebRequestResult result = WebRequestResult::InProgress;
  std::string error;
  std::string text;
  long status = 0;
  std::string reason;  // of the final status line
  std::vector<WebHeader> headers;

  CURL* easy = nullptr;
  CURLU* address = nullptr;
  curl_slist* requestHeaders = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  bool isDone() const override { return done; }
  ~WebTransfer() override { ReleaseHandles(); }

  void ReleaseHandles() {
    // The easy handle goes first, as it still refers to the address and the header list. Clearing
    // the pointers makes a second call, as from the destructor after End, do nothing.
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (address != nullptr) curl_url_cleanup(address);
    if (requestHeaders != nullptr) curl_slist_free_all(requestHeaders);
    easy = nullptr;
    address = nullptr;
    requestHeaders = nullptr;
  }

  // The easy handle must already be off the multi handle, because this frees it.
  void End(WebRequestResult how, std::string message) {
    result = how;
    error = std::move(message);
    done = true;
    ReleaseHandles();
  }
};

}  // namespace detail

namespace {

using detail::WebTransfer;

const char* StandardReason(long code) {
  switch (code) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// "HTTP/1.1 404 Not Found" starts a response (also an interim one): its headers replace any seen.
void ReadHeaderLine(WebTransfer& t, std::string_view line) {
  if (line.rfind("HTTP/", 0) == 0) {
    t.headers.clear();
    const auto code = line.find(' ');
    // For HTTP/1.1 404 Not Found the spaces are at 8 and 12, so the reason starts at 13. Without a
    // second space the reason is empty and Finish falls back on StandardReason.
    const auto phrase = code == std::string_view::npos ? code : line.find(' ', code + 1);
    t.reason = phrase == std::string_view::npos ? std::string() : Trim(line.substr(phrase + 1));
    return;
  }
  if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {  // a folded continuation
    if (!t.headers.empty()) t.headers.back().value += " " + Trim(line);
    return;
  }
  // The blank line that closes the headers has no colon and is dropped here.
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  t.headers.push_back(WebHeader{Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
}

// curl passes one whole header line per call, not null-terminated. Returning fewer bytes than
// given would make curl abort the transfer, for OnBody as well.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  ReadHeaderLine(*static_cast<WebTransfer*>(user), std::string_view(data, size * count));
  return size * count;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<WebTransfer*>(user)->text.append(data, size * count);
  return size * count;
}

std::string UrlPart(CURLU* address, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(address, part, &value, 0) != CURLUE_OK || value == nullptr) return {};
  std::string out = value;
  curl_free(value);
  return out;
}

// Parses the address once; curl is then handed this same parse, so the host checked here is the
// host it connects to. Empty when allowed, else why not.
std::string CheckAddress(WebTransfer& t) {
  t.address = curl_url();
  // With no flags curl guesses no scheme, so an address without one is refused. The handle stays
  // in t either way, and End frees it.
  if (t.address == nullptr || curl_url_set(t.address, CURLUPART_URL, t.url.c_str(), 0) != CURLUE_OK) {
    return "refused: '" + t.url + "' is not a valid address";
  }
  const std::string scheme = UrlPart(t.address, CURLUPART_SCHEME);
  if (scheme == "https") return {};
  const std::string host = UrlPart(t.address, CURLUPART_HOST);
  if (scheme == "http" && IsLoopbackHost(host)) return {};
  if (scheme == "http") return "refused: plain http to '" + host + "', which is not a loopback address (use https)";
  return "refused: the scheme '" + scheme + "' (only https, or http to a loopback address)";
}

// The content type becomes part of a header line: a line break would start another header, and a
// zero byte would cut the text at c_str().
bool HasLineBreak(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool Configure(WebTransfer& t, bool loopback) {
  t.easy = curl_easy_init();
  if (t.easy == nullptr) return false;
  t.requestHeaders = curl_slist_append(nullptr, ("Content-Type: " + t.contentType).c_str());
  // No "Expect: 100-continue" round trip for larger bodies.
  if (t.requestHeaders != nullptr) t.requestHeaders = curl_slist_append(t.requestHeaders, "Expect:");
  if (t.requestHeaders == nullptr) return false;
  CURL* e = t.easy;
  bool ok = curl_easy_setopt(e, CURLOPT_CURLU, t.address) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  // A redirect would lead to an address CheckAddress has not seen, so it is not followed: a 302
  // ends the transfer and counts as Success, with 302 as its status.
  ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
  // The size is given explicitly, so the body may hold zero bytes. POSTFIELDS does not copy, so
  // t.body must stay untouched until the handle is freed.
  ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size())) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.requestHeaders) == CURLE_OK;
  // Milliseconds, at least 1, because curl takes 0 as no limit: 2.5 s gives 2500, while 0.0004 s
  // would round to 0.
  ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(t.timeout * 1000.0f))) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_HEADERDATA, &t) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, &t) == CURLE_OK;
  // Loopback traffic never goes through a proxy named by the environment.
  if (loopback) ok = ok && curl_easy_setopt(e, CURLOPT_PROXY, "") == CURLE_OK;
  return ok;
}

// The transfers in flight, on one multi handle.
class Client {
 public:
  static Client& Get() {
    static Client client;
    return client;
  }

  std::size_t activeCount() const { return active_.size(); }

  void Start(WebTransfer& t) {
    // Set before the checks, so a refused request is over and cannot be sent again.
    t.sent = true;
    if (HasLineBreak(t.contentType)) return t.End(WebRequestResult::ConnectionError, "refused: the content type holds a line break");
    if (std::string why = CheckAddress(t); !why.empty()) return t.End(WebRequestResult::ConnectionError, why);
    // CheckAddress lets http through for loopback hosts alone, so the scheme is enough to tell.
    const bool loopback = UrlPart(t.address, CURLUPART_SCHEME) == "http";
    if (!Multi() || !Configure(t, loopback) || curl_multi_add_handle(multi_, t.easy) != CURLM_OK) {
      return t.End(WebRequestResult::ConnectionError, "the request could not be set up");
    }
    active_.push_back(&t);
  }

  // Also before Send: the request then never goes out.
  void Abort(WebTransfer& t) {
    if (t.done) return;
    t.sent = true;
    Detach(t);
    t.End(WebRequestResult::Aborted, "Request aborted");
  }

  void Poll() {
    if (active_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      WebTransfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      // The message becomes invalid once its handle leaves the multi handle, which Finish does
      // early, so the result is passed by value.
      if (t != nullptr) Finish(*t, message->data.result);
    }
  }

  // Ends because Abort takes each transfer off active_; Finish does the same before marking one
  // done, so Abort's early return is not met here.
  void AbortAll() {
    while (!active_.empty()) Abort(*active_.back());
  }

 private:
  bool Multi() {
    if (multi_ == nullptr) {
      curl_global_init(CURL_GLOBAL_DEFAULT);
      multi_ = curl_multi_init();
    }
    return multi_ != nullptr;
  }

  bool Detach(WebTransfer& t) {
    auto it = std::find(active_.begin(), active_.end(), &t);
    if (it == active_.end()) return false;
    active_.erase(it);
    curl_multi_remove_handle(multi_, t.easy);
    return true;
  }

  void Finish(WebTransfer& t, CURLcode code) {
    // Has to be read before End frees the handle. A transfer that broke off after its headers can
    // thus report a ConnectionError together with a status such as 200.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
    Detach(t);
    if (code != CURLE_OK) {
      std::string why = t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer) : curl_easy_strerror(code);
      return t.End(WebRequestResult::ConnectionError, std::move(why));
    }
    if (t.status >= 400) {
      const std::string reason = t.reason.empty() ? StandardReason(t.status) : t.reason;
      return t.End(WebRequestResult::ProtocolError, "HTTP/1.1 " + std::to_string(t.status) + " " + reason);
    }
    t.End(WebRequestResult::Success, {});
  }

  // Kept for the whole process once made (never cleaned up at exit, when other statics go).
  CURLM* multi_ = nullptr;
  // Not owned. Each entry stays valid because WebRequest aborts an unfinished transfer before
  // letting go of it.
  std::vector<WebTransfer*> active_;
};

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

bool IsLoopbackHost(const std::string& host) {
  std::string lower = host;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "localhost" || lower == "[::1]") return true;
  unsigned a = 0, b = 0, c = 0, d = 0;
  char tail = 0;
  // The trailing %c catches leftovers: in 127.0.0.1234 the last field reads 123 and then 4 is
  // left, five items instead of four. sscanf also accepts signs and blanks, which the next test
  // refuses.
  if (std::sscanf(lower.c_str(), "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &tail) != 4) return false;
  if (lower.find_first_not_of("0123456789.") != std::string::npos) return false;
  return a == 127 && b <= 255 && c <= 255 && d <= 255;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
  auto t = std::make_shared<WebTransfer>();
  t->url = std::move(url);
  t->body = std::move(body);
  t->contentType = std::move(contentType);
  return WebRequest(std::move(t));
}

WebRequest::WebRequest() = default;
WebRequest::WebRequest(std::shared_ptr<detail::WebTransfer> transfer) : transfer_(std::move(transfer)) {}
WebRequest::~WebRequest() { Abort(); }
// Leaves other empty, so its destructor aborts nothing. The transfer itself stays where it is on
// the heap, so the pointers curl holds remain good.
WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // Dropping an unfinished transfer without this would leave a dangling pointer in active_.
    Abort();
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

void WebRequest::SetTimeout(float seconds) {
  if (!transfer_ || transfer_->sent) {
    Debug::LogError("WebRequest.SetTimeout: only before Send");
    return;
  }
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    Debug::LogError("WebRequest.SetTimeout: " + std::to_string(seconds) + " is not a time-out (seconds > 0)");
    return;
  }
  transfer_->timeout = seconds;
}

float WebRequest::timeout() const { return transfer_ ? transfer_->timeout : kDefaultTimeout; }

std::shared_ptr<const AsyncOperation> WebRequest::Send() {
  if (!transfer_) return nullptr;
  // A second call returns the same operation without sending again. After a refusal it is already
  // done.
  if (!transfer_->sent) Client::Get().Start(*transfer_);
  return transfer_;
}

void WebRequest::Abort() {
  if (transfer_ && !transfer_->done) Client::Get().Abort(*transfer_);
}

// An empty request counts as done, so a loop waiting on it ends.
bool WebRequest::isDone() const { return !transfer_ || transfer_->done; }
WebRequestResult WebRequest::result() const { return transfer_ ? transfer_->result : WebRequestResult::ConnectionError; }

const std::string& WebRequest::error() const {
  static const std::string none = "no request";
  return transfer_ ? transfer_->error : none;
}

long WebRequest::responseCode() const { return transfer_ ? transfer_->status : 0; }
const std::string& WebRequest::text() const { return transfer_ ? transfer_->text : Empty(); }

const std::vector<WebHeader>& WebRequest::responseHeaders() const {
  static const std::vector<WebHeader> none;
  return transfer_ ? transfer_->headers : none;
}

const std::string& WebRequest::url() const { return transfer_ ? transfer_->url : Empty(); }

void WebRequest::PollAll() { Client::Get().Poll(); }
std::size_t WebRequest::ActiveCount() { return Client::Get().activeCount(); }
void WebRequest::AbortAll() { Client::Get().AbortAll(); }

}  // namespace engine
