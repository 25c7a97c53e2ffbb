// promo-server: a stand-in for the cross-promotion service on this machine. It answers the two
// requests the game makes with fixture JSON, and prints one line per request it got.
//
//   promo-server --port P [--fixtures DIR]
//
// Port 0 takes a free port; the first line printed says which.
// DIR holds appList.json and titleTile.json (default: the fixtures beside this program's source).
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

httplib::Server* g_server = nullptr;

void Stop(int) {
  if (g_server != nullptr) g_server->stop();
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int Usage(const char* why) {
  std::fprintf(stderr, "promo-server: %s\nusage: promo-server --port P [--fixtures DIR]\n", why);
  return 2;
}

std::optional<int> ParsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int port = std::stoi(text);
  return port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

// Answers a POST of JSON with the fixture's text; anything else with 400.
void Serve(httplib::Server& server, const std::string& path, const std::string& answer) {
  server.Post(path, [path, answer](const httplib::Request& req, httplib::Response& res) {
    std::printf("%s %zu bytes of %s\n", path.c_str(), req.body.size(), req.get_header_value("Content-Type").c_str());
    std::fflush(stdout);
    if (req.get_header_value("Content-Type") != "application/json") {
      res.status = 400;
      res.set_content("{\"error\":\"expected application/json\"}", "application/json");
      return;
    }
    res.set_content(answer, "application/json");
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<int> port;
  std::string fixtures = PROMO_SERVER_FIXTURES;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
    if (arg == "--port") {
      port = ParsePort(argv[++i]);
      if (!port) return Usage("--port takes a port number from 0 to 65535");
    } else if (arg == "--fixtures") {
      fixtures = argv[++i];
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
  }
  if (!port) return Usage("--port is required");
  const auto appList = ReadFile(fixtures + "/appList.json");
  const auto titleTile = ReadFile(fixtures + "/titleTile.json");
  if (!appList || !titleTile) return Usage(("no appList.json and titleTile.json in " + fixtures).c_str());

  httplib::Server server;
  Serve(server, "/api/appList", *appList);
  Serve(server, "/api/titleTile", *titleTile);
  const int bound =
      *port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", *port) ? *port : -1);
  if (bound <= 0) {
    std::fprintf(stderr, "promo-server: cannot listen on 127.0.0.1:%d\n", *port);
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  std::printf("promo-server listening on http://127.0.0.1:%d\n", bound);
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}
