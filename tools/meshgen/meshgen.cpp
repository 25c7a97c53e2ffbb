// meshgen: writes the placeholder primitive meshes (box, sphere, capsule, cylinder, quad, tube)
// as mesh asset files ("type": "Mesh", flat vertex arrays, see engine/render/render_assets.h).
//   meshgen [--out DIR] [--segments N] [--rings N]
// DIR defaults to assets/meshes; N defaults to 16 segments and 8 tube rings.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/meshgen/primitives.h"

namespace {

using Json = nlohmann::ordered_json;

// Six decimals keep the files small and the values exact enough for placeholders.
double Round(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

template <std::size_t N>
Json Flat(const std::vector<std::array<float, N>>& items) {
  Json out = Json::array();
  for (const auto& item : items) {
    for (float v : item) out.push_back(Round(v));
  }
  return out;
}

Json ToJson(const meshgen::MeshData& m) {
  Json j;
  j["type"] = "Mesh";
  j["vertices"] = Flat(m.vertices);
  j["normals"] = Flat(m.normals);
  j["uv"] = Flat(m.uv);
  j["subMeshes"] = Json::array({m.triangles});
  j["indexFormat"] = m.vertices.size() > 65535 ? "UInt32" : "UInt16";
  return j;
}

bool ParseCount(const char* text, int& out) {
  const std::string s(text);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size() && out >= 3 && out <= 256;
}

int Usage(const char* why) {
  std::fprintf(stderr, "meshgen: %s\nusage: meshgen [--out DIR] [--segments N] [--rings N] (N in 3..256)\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "assets/meshes";
  int segments = 16, rings = 8;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
    if (a == "--out") {
      out = argv[++i];
    } else if (a == "--segments") {
      if (!ParseCount(argv[++i], segments)) return Usage("bad --segments");
    } else if (a == "--rings") {
      if (!ParseCount(argv[++i], rings)) return Usage("bad --rings");
    } else {
      return Usage(("unknown option " + a).c_str());
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) return Usage(("cannot create " + out).c_str());
  const std::vector<meshgen::MeshData> meshes = {meshgen::Box(),           meshgen::Quad(),
                                                 meshgen::Sphere(segments), meshgen::Capsule(segments),
                                                 meshgen::Cylinder(segments), meshgen::Tube(segments, rings)};
  for (const auto& m : meshes) {
    const std::string path = out + "/" + m.name + ".mesh.json";
    std::ofstream file(path, std::ios::trunc);
    file << ToJson(m).dump() << "\n";
    if (!file) {
      std::fprintf(stderr, "meshgen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %zu vertices, %zu triangles\n", path.c_str(), m.vertices.size(), m.triangles.size() / 3);
  }
  return 0;
}
