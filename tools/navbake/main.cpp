// burrow_navbake --scene FILE --content DIR [--content DIR...] --out FILE [--depfile FILE]
#include "navbake.h"

#include "platform/engine/error.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Reads the command line, bakes the scene and writes the navmesh, plus an optional dependency file
// listing the inputs the bake read. Wrong usage returns 2 and a failed bake returns 1.
int Usage() {
  std::fputs("usage: burrow_navbake --scene FILE --content DIR [--content DIR...] --out FILE [--depfile FILE]\n", stderr);
  return 2;
}

std::string Escaped(const std::filesystem::path& path) {
  std::string out;
  for (const char c : path.string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Through a temporary file and a rename, so a failed or interrupted bake leaves no half file.
void WriteAtomically(const std::filesystem::path& path, const std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  // The temporary file sits beside the target, so the rename stays within one directory.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename. A failed open or write also shows up at
    // the flush, as the stream stays in its failed state.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw burrow::EngineError(temporary.string() + ": cannot write");
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path scene, out, depfile;
  std::vector<std::filesystem::path> roots;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Each option takes a value, so an argument in last place has none.
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--scene") {
      scene = value;
    } else if (arg == "--content") {
      roots.emplace_back(value);
    } else if (arg == "--out") {
      out = value;
    } else if (arg == "--depfile") {
      depfile = value;
    } else {
      return Usage();
    }
  }
  if (scene.empty() || out.empty()) return Usage();
  try {
    const auto baked = burrow::navbake::BakeScene(scene, roots);
    WriteAtomically(out, std::string_view(reinterpret_cast<const char*>(baked.bytes.data()), baked.bytes.size()));
    if (!depfile.empty()) {
      std::string deps = Escaped(out) + ":";
      for (const auto& input : baked.inputs) deps += " " + Escaped(input);
      WriteAtomically(depfile, deps + "\n");
    }
  } catch (const std::exception& e) {
    std::error_code ignored;
    // Removes any output of an earlier run, so a stale navmesh cannot pass for the result of this
    // one. The error_code form keeps the removal from throwing inside the handler.
    std::filesystem::remove(out, ignored);
    std::fprintf(stderr, "navbake: %s\n", e.what());
    return 1;
  }
  return 0;
}
