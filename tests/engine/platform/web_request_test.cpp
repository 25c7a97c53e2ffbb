// Web requests against real servers on 127.0.0.1, started by the tests. No test sends anything
// to another address.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/platform/web_request.h"
#include "tests/engine/platform/test_support.h"

using namespace engine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Holds requests to "/stall" until released (or 5 s pass, so a failing test cannot hang).
class Stall {
 public:
  // Runs on a server thread. The wait gives up the mutex, so Holding and Release can get in
  // meanwhile. The condition is tested before sleeping, so a request that comes after Release goes
  // straight through.
  void Hold() {
    std::unique_lock lock(mutex_);
    ++held_;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // The count never goes down, so this stays true once a request has arrived, even after the
  // client gave up or Release was called. A test that needs to see a new arrival needs a new
  // server.
  bool Holding() {
    std::lock_guard lock(mutex_);
    return held_ > 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_ = 0;
  bool released_ = false;
};

// An HTTP server on a free loopback port, answering:
//   /echo     200, the body and content type it got, and two "X-Order" headers in order
//   /status/N status N with the body "status body"
//   /stall    nothing until the test ends
class LoopbackServer {
 public:
  // Takes the server ready made so that a TLS server can get the same routes. The routes are set
  // before the thread starts, so no request can arrive ahead of them.
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {
    server_->set_keep_alive_max_count(1);  // no idle connection keeps the server from stopping
    // Body and content type come back in one string, so a single comparison shows that both
    // arrived unchanged. The header set twice is sent as two lines, which lets a test check that
    // repeats are kept in order.
    server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Order", "first");
      res.set_header("X-Order", "second");
      res.set_content("got " + req.body + " as " + req.get_header_value("Content-Type"), "text/plain; charset=utf-8");
    });
    server_->Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status body", "text/plain");
    });
    server_->Post("/stall", [this](const httplib::Request&, httplib::Response& res) {
      stall_.Hold();
      res.set_content("late", "text/plain");
    });
    // Binding happens on this thread, so the port is known before the constructor returns and Url
    // can use it. A failed bind gives a port below zero, which skips the wait below and fails the
    // expectation after it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the accept loop runs would be missed, and the loop would never end.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (port_ > 0 && !server_->is_running() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(server_->is_running()) << "the test server did not start";
  }
  ~LoopbackServer() {
    // The order matters. A handler still inside Hold keeps its server thread busy, and the join
    // would then wait until the 5 seconds run out. The join must also come before the members go,
    // because the handlers use stall_ and the thread uses server_.
    stall_.Release();
    server_->stop();
    thread_.join();
  }

  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  bool Holding() { return stall_.Holding(); }

 private:
  std::unique_ptr<httplib::Server> server_;
  Stall stall_;
  int port_ = 0;
  std::thread thread_;
};

// A loopback port bound but not listening: connecting to it is refused.
class ClosedPort {
 public:
  // The port is left at zero, so the system picks a free one, and getsockname reads back which.
  // The socket stays open for the life of the object, so no other program can take the port and
  // start answering on it.
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A self-signed certificate for 127.0.0.1, which no trusted authority vouches for.
std::unique_ptr<httplib::Server> SelfSignedServer() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from now for 3600 seconds, so the dates give a client no reason to turn the certificate
  // down.
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Naming the subject as its own issuer, and signing with its own key below, is what makes the
  // certificate self-signed.
  X509_set_issuer_name(cert, name);
  X509_sign(cert, key, EVP_sha256());
  auto server = std::make_unique<httplib::SSLServer>(cert, key);
  // The server's TLS context takes its own references to the certificate and the key, so the ones
  // made here are given back.
  X509_free(cert);
  EVP_PKEY_free(key);
  return server;
}

// Sends one request from a routine and keeps what came back.
class Fetcher : public Behaviour {
  ENGINE_OBJECT(Fetcher, Behaviour)
 public:
  bool finished = false;
  // Starts at -1 because 0 is a real result: the response code of a request that got no HTTP
  // answer.
  long status = -1;
  std::string text, error;
  std::vector<WebHeader> headers;

  // Both strings come by value, so the coroutine keeps its own copies across the wait and a caller
  // may pass temporaries. The request is a local of the coroutine, so stopping the routine also
  // destroys the request.
  Routine Fetch(std::string url, std::string body) {
    WebRequest request = WebRequest::Post(std::move(url), std::move(body), "application/json");
    co_await WaitForAsync(request.Send());
    // Reached only if the routine is resumed after the wait. There is no further wait below, so a
    // test that sees this flag between frames sees the other fields filled in as well.
    finished = true;
    status = request.responseCode();
    text = request.text();
    error = request.error();
    headers = request.responseHeaders();
  }
};

class WebRequestTest : public ::testing::Test {
 public:
  // This body runs before the members are destroyed, so requests still in flight end while the
  // server and the runtime exist.
  ~WebRequestTest() override { WebRequest::AbortAll(); }

  // Steps frames (about a millisecond apart in real time) until done holds; at most 5 s.
  bool StepUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      driver.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition that came true in the very last step still counts.
    return done();
  }
  bool Finish(WebRequest& request) {
    request.Send();
    return StepUntil([&] { return request.isDone(); });
  }

  test_support::LogRecorder log;
  // Declared before the driver, which is built with a reference to it and must be destroyed first.
  Runtime runtime;
  HeadlessDriver driver{runtime, DriverOptions{}};
  LoopbackServer server;
};

// Returns one value per matching header line in the order received. Names must match exactly,
// including case.
std::vector<std::string> ValuesOf(const std::vector<WebHeader>& headers, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& h : headers) {
    if (h.name == name) out.push_back(h.value);
  }
  return out;
}

}  // namespace

TEST_F(WebRequestTest, ARoutineGetsTheAnswerWithStatusTextAndOrderedHeaders) {
  Fetcher* fetcher = GameObject::Create("client")->AddComponent<Fetcher>();
  driver.Step();
  // The body holds quotes and characters of two and three bytes in UTF-8, so the echo shows that
  // bytes pass both ways without escaping or conversion.
  fetcher->StartRoutine(fetcher->Fetch(server.Url("/echo"), "{\"name\":\"Grüße ✓\"}"));
  ASSERT_TRUE(StepUntil([&] { return fetcher->finished; }));
  EXPECT_EQ(fetcher->status, 200);
  EXPECT_EQ(fetcher->error, "");
  EXPECT_EQ(fetcher->text, "got {\"name\":\"Grüße ✓\"} as application/json");
  EXPECT_EQ(ValuesOf(fetcher->headers, "X-Order"), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ValuesOf(fetcher->headers, "Content-Type"), (std::vector<std::string>{"text/plain; charset=utf-8"}));
  // A finished request no longer counts as active.
  EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, AnHttpErrorStatusGivesTheStatusLineAsTheError) {
  struct Case {
    int status;
    const char* error;
  };
  for (const Case& c : {Case{404, "HTTP/1.1 404 Not Found"}, Case{503, "HTTP/1.1 503 Service Unavailable"},
                        Case{400, "HTTP/1.1 400 Bad Request"}, Case{204, ""}}) {
    WebRequest request = WebRequest::Post(server.Url("/status/" + std::to_string(c.status)), "{}", "application/json");
    ASSERT_TRUE(Finish(request)) << c.status;
    EXPECT_EQ(request.responseCode(), c.status);
    EXPECT_EQ(request.error(), c.error);
    // The line is drawn at 400: 404, 503 and 400 are protocol errors, while 204 is a success with
    // no error text.
    EXPECT_EQ(request.result(), c.status >= 400 ? WebRequestResult::ProtocolError : WebRequestResult::Success);
    // HTTP gives a 204 answer no body, so there is no text to compare.
    if (c.status != 204) {
      EXPECT_EQ(request.text(), "status body") << c.status;
    }
  }
}

TEST_F(WebRequestTest, ARefusedConnectionGivesTheTransferError) {
  // Has to outlive the request, since it is the open socket that keeps the port reserved.
  ClosedPort closed;
  WebRequest request = WebRequest::Post(closed.Url(), "{}", "application/json");
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
  // Leaves out the first letter so that "Connect" and "connect" both match the transfer library's
  // wording.
  EXPECT_THAT(request.error(), HasSubstr("onnect"));
  EXPECT_EQ(request.responseCode(), 0);
  EXPECT_TRUE(request.responseHeaders().empty());
}

TEST_F(WebRequestTest, AStalledServerTimesOut) {
  WebRequest request = WebRequest::Post(server.Url("/stall"), "{}", "application/json");
  EXPECT_EQ(request.timeout(), WebRequest::kDefaultTimeout);
  // Far below the 5 second limits of StepUntil and Stall, so the request's own timeout is what
  // ends it.
  request.SetTimeout(0.3f);
  EXPECT_EQ(request.timeout(), 0.3f);
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
  EXPECT_THAT(request.error(), HasSubstr("timed out"));
  // Shows that the request reached the handler, so the time ran out while waiting for the answer
  // and not while connecting.
  EXPECT_TRUE(server.Holding());
}

TEST_F(WebRequestTest, AbortEndsARequestInFlight) {
  WebRequest request = WebRequest::Post(server.Url("/stall"), "{}", "application/json");
  request.Send();
  // Waiting for the handler makes sure the abort hits a request the server already has, not one
  // still waiting to be sent.
  ASSERT_TRUE(StepUntil([&] { return server.Holding(); }));
  EXPECT_FALSE(request.isDone());
  EXPECT_EQ(WebRequest::ActiveCount(), 1u);
  request.Abort();
  // No frame is stepped between the abort and these checks, so the abort must take effect within
  // the call.
  EXPECT_TRUE(request.isDone());
  EXPECT_EQ(request.result(), WebRequestResult::Aborted);
  EXPECT_EQ(request.error(), "Request aborted");
  EXPECT_EQ(WebRequest::ActiveCount(), 0u);
  // A further frame must not replace the aborted result with something that arrives late from the
  // transfer.
  driver.Step();
  EXPECT_EQ(request.result(), WebRequestResult::Aborted);
}

TEST_F(WebRequestTest, TheRequestEndsWithTheRoutineThatOwnsIt) {
  struct Case {
    const char* how;
    std::function<void(GameObject&, Fetcher&)> end;
  };
  const Case cases[] = {
      {"routine stopped", [](GameObject&, Fetcher& f) { f.StopAllRoutines(); }},
      {"object deactivated", [](GameObject& g, Fetcher&) { g.SetActive(false); }},
      {"object destroyed", [](GameObject& g, Fetcher&) { Object::Destroy(&g); }},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh server. Holding stays true after the first arrival, so with a shared
    // one the second case would go on before its own request had arrived.
    LoopbackServer stalling;
    GameObject* object = GameObject::Create("client");
    Fetcher* fetcher = object->AddComponent<Fetcher>();
    driver.Step();
    fetcher->StartRoutine(fetcher->Fetch(stalling.Url("/stall"), "{}"));
    ASSERT_TRUE(StepUntil([&] { return stalling.Holding(); })) << c.how;
    ASSERT_EQ(WebRequest::ActiveCount(), 1u) << c.how;
    c.end(*object, *fetcher);
    // Gives each way of ending a frame to take effect before the active requests are counted.
    driver.Step();
    EXPECT_EQ(WebRequest::ActiveCount(), 0u) << c.how;
    // The fetcher is gone in the destroyed case and must not be read. The other two cases still
    // own a live object, which is destroyed here. Comparing with a std::string compares the text,
    // not the pointers.
    if (c.how != std::string("object destroyed")) {
      EXPECT_FALSE(fetcher->finished) << c.how;
      Object::Destroy(object);
    }
    driver.Step();
  }
}

TEST_F(WebRequestTest, PlainHttpToAnyOtherAddressIsRefusedBeforeAnythingIsSent) {
  // The list covers addresses outside the loopback network, names that merely begin like a
  // loopback host, schemes other than http, and text with no scheme. A prefix check on the host
  // would let "127.0.0.1.example.com" through.
  for (const char* url : {"http://192.0.2.1/api/appList", "http://example.com/", "http://127.0.0.1.example.com/",
                          "http://[::2]/", "http://128.0.0.1/", "http://localhost.example.com/", "ftp://127.0.0.1/",
                          "file:///etc/passwd", "127.0.0.1/no-scheme", "not an address"}) {
    WebRequest request = WebRequest::Post(url, "{}", "application/json");
    request.Send();
    // Send alone must settle it: no frame is stepped, and the request is never seen as active.
    EXPECT_TRUE(request.isDone()) << url;
    EXPECT_EQ(request.result(), WebRequestResult::ConnectionError) << url;
    EXPECT_THAT(request.error(), StartsWith("refused: ")) << url;
    EXPECT_EQ(WebRequest::ActiveCount(), 0u) << url;
  }
}

TEST(WebRequestAddress, LoopbackHostsAreTheLoopbackNetworkLocalhostAndIpv6Loopback) {
  // The whole 127.x.x.x range counts, "localhost" matches in either case, and the IPv6 form needs
  // its brackets as in a URL.
  for (const char* host : {"127.0.0.1", "127.1.2.3", "127.255.255.255", "localhost", "LocalHost", "[::1]"}) {
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  }
  // Near misses: 256 is too large for one part of an address, "127.0.0" has three parts and
  // "1.127.0.0.1" five, and a leading plus or a trailing space is refused instead of being
  // skipped.
  for (const char* host : {"", "128.0.0.1", "127.0.0.256", "127.0.0.1.example.com", "127.0.0", "1.127.0.0.1", "::1",
                           "[::2]", "localhost.example.com", "example.com", "+127.0.0.1", "127.0.0.1 "}) {
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  }
}

TEST_F(WebRequestTest, HttpsChecksTheServersCertificate) {
  LoopbackServer selfSigned(SelfSignedServer());
  // The echo route would answer with 200 over a connection that was accepted, so the failure has
  // to come from the certificate check. Since the name and the dates fit, the unknown issuer is
  // what is left to object to.
  WebRequest request = WebRequest::Post(selfSigned.Url("/echo", "https"), "{}", "application/json");
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
  EXPECT_THAT(request.error(), HasSubstr("certificate"));
  EXPECT_EQ(request.text(), "");
}

TEST_F(WebRequestTest, BadSettingsAreRefusedWithAnError) {
  WebRequest request = WebRequest::Post(server.Url("/echo"), "{}", "application/json");
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) request.SetTimeout(bad);
  EXPECT_EQ(request.timeout(), WebRequest::kDefaultTimeout);
  // One error for each of the four values, and none of them changed the timeout. It has to be
  // finite and above zero.
  EXPECT_EQ(log.errors().size(), 4u);
  request.Send();
  // The value itself is fine, but the request has been sent, so the timeout is fixed and the call
  // only logs a fifth error.
  request.SetTimeout(1.0f);
  EXPECT_EQ(request.timeout(), WebRequest::kDefaultTimeout);
  EXPECT_EQ(log.errors().size(), 5u);

  // The content type becomes a header line, and a line break inside it would start a second
  // header. The request is refused as a whole, and no part of the text is sent.
  WebRequest injected = WebRequest::Post(server.Url("/echo"), "{}", "application/json\r\nX-Injected: 1");
  injected.Send();
  EXPECT_TRUE(injected.isDone());
  EXPECT_EQ(injected.error(), "refused: the content type holds a line break");
}
