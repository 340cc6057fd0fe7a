// A scene's navmesh file, then the queries the game makes on what loaded: nearest point,
// path and ray between points the input picks. The input is 19 bytes of query (a flag byte
// and nine 16-bit coordinates, or raw floats when the flag says so) and the file. The flag's
// low bit recomputes the file's hash, so changes reach the tile checks and Detour behind them.
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_module.h"
#include "platform/nav/navmesh_file.h"

#include <cstring>
#include <vector>

namespace {

burrow::Engine& FuzzEngine() {
  static burrow::Engine* engine = [] {
    burrow::log::SetConsoleEnabled(false);
    auto* made = new burrow::Engine(burrow::EngineConfig{std::filesystem::temp_directory_path(), 1.0 / 60.0, 1});
    burrow::InstallNav(*made);
    return made;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  constexpr std::size_t kQuery = 19;
  if (size < kQuery) return 0;
  const std::uint8_t flags = data[0];
  burrow::Vec3 points[3];
  for (int i = 0; i < 9; ++i) {
    std::int16_t raw;
    std::memcpy(&raw, data + 1 + 2 * i, 2);
    float value = static_cast<float>(raw) / 3000.0f;  // the level's few metres, finely
    if (flags & 2) value = static_cast<float>(raw) * static_cast<float>(raw) * (raw < 0 ? -1e20f : 1e20f);
    points[i / 3][i % 3] = value;
  }
  std::vector<std::uint8_t> file(data + kQuery, data + size);
  if ((flags & 1) && file.size() >= 8) {
    const std::uint32_t hash = Fnv1a(std::span(file).first(file.size() - 4));
    std::memcpy(file.data() + file.size() - 4, &hash, 4);
  }
  NavMesh& nav = FuzzEngine().Service<NavMesh>();
  if (!nav.LoadFromBytes(file, "Fuzz")) return 0;
  NavHit hit;
  (void)nav.SamplePosition(points[0], (flags & 4) ? 1e30f : 2.0f, hit);
  NavPath path;
  (void)nav.CalculatePath(points[0], points[1], path);
  (void)nav.Raycast(points[1], points[2], hit);
  return 0;
}
