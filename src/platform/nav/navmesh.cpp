/*
 * Turns a baked navmesh file into a Detour mesh and query, and answers point, path and ray
 * questions against them. All state sits in one shared NavWorld, which a load empties first and
 * refills only once every tile has been accepted. Each question first snaps its points to polygons
 * through NavWorld::Nearest, which finds nothing while no mesh is loaded, so asking early simply
 * fails or reports a block. The agents registered in the same world are stepped here once per
 * call.
 */
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/navmesh_file.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace burrow {

// Zero or one corner gives 0; corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavPath::Length() const {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

// Made once and never replaced: loads change its contents, so everyone sharing the pointer sees
// the new mesh.
NavMesh::NavMesh() : world_(std::make_shared<NavWorld>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::Load(const std::filesystem::path& file, std::string* why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Clear();
    if (why)
      *why = "cannot open the file";
    else
      log::Error("cannot load navmesh \"{}\": cannot open the file", file.string());
    return false;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadFromBytes(bytes, file.string(), why);
}

bool NavMesh::LoadFromBytes(std::span<const std::uint8_t> bytes, std::string_view label, std::string* why) {
  // Comes before parsing, so a refused file leaves no mesh rather than the previous one.
  Clear();
  try {
    const NavMeshFile file = ReadNavMeshFile(bytes);
    std::unique_ptr<dtNavMesh, NavWorld::MeshFree> mesh(dtAllocNavMesh());
    std::unique_ptr<dtNavMeshQuery, NavWorld::QueryFree> query(dtAllocNavMeshQuery());
    if (!mesh || !query) throw EngineError("out of memory");
    dtNavMeshParams params{};
    std::memcpy(params.orig, &file.origin.x, sizeof params.orig);
    params.tileWidth = file.tileWidth;
    params.tileHeight = file.tileDepth;
    params.maxTiles = file.maxTiles;
    params.maxPolys = file.maxPolys;
    if (dtStatusFailed(mesh->init(&params))) throw EngineError("bad navmesh parameters");
    for (const auto& tile : file.tiles) {
      // The mesh keeps this pointer instead of copying, and DT_TILE_FREE_DATA makes it release the
      // block with dtFree; hence a dtAlloc copy that outlives `file`.
      auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
      if (!data) throw EngineError("out of memory");
      std::memcpy(data, tile.data(), tile.size());
      if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        // Ownership passes only when addTile succeeds, so a refused block is still ours.
        dtFree(data);
        throw EngineError("a tile does not fit the navmesh (duplicate or out of its grid)");
      }
    }
    if (dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) throw EngineError("cannot set up navmesh queries");
    // Moving the pointers leaves the mesh at its address, which the query has stored. Survey reads
    // world_->mesh, so it must follow.
    world_->mesh = std::move(mesh);
    world_->query = std::move(query);
    world_->agent = file.agent;
    world_->Survey();
  } catch (const EngineError& e) {
    if (why)
      *why = e.what();
    else
      log::Error("cannot load navmesh \"{}\": {}", label, e.what());
    return false;
  }
  return true;
}

void NavMesh::Clear() {
  // The query points into the mesh, so it goes first. The agent list stays, carrying enabled
  // agents over to the next mesh.
  world_->query.reset();
  world_->mesh.reset();
  world_->agent = {};
  ++world_->generation;
}

bool NavMesh::hasNavMesh() const { return world_->ready(); }
NavAgentDimensions NavMesh::bakedAgent() const { return world_->agent; }
unsigned NavMesh::generation() const { return world_->generation; }
std::size_t NavMesh::agentCount() const { return world_->agents.size(); }

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) const {
  hit = NavHit{};
  // Written as a negation so that NaN is refused too.
  if (!(maxDistance >= 0) || !std::isfinite(maxDistance)) return false;
  Vec3 nearest;
  if (!world_->Nearest(point, Vec3(maxDistance), nearest)) return false;
  const float distance = glm::distance(point, nearest);
  // The search covers a box, whose corners lie beyond the radius: with maxDistance 1, a find
  // offset by (0.9, 0, 0.9) is about 1.27 away and is refused.
  if (distance > maxDistance) return false;
  hit = NavHit{nearest, Vec3(0), distance, true};
  return true;
}

// A partial path also returns true, so callers must read the status to know whether the goal was
// reached. On false the corners are empty and the status is Invalid.
bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const {
  path.corners.clear();
  path.status = NavPathStatus::Invalid;
  Vec3 start;
  Vec3 end;
  const dtPolyRef startRef = world_->Nearest(from, kDestinationExtents, start);
  const dtPolyRef endRef = world_->Nearest(to, kDestinationExtents, end);
  if (!startRef || !endRef) return false;
  dtPolyRef polys[kMaxPathPolys];
  const int count = world_->FindCorridor(startRef, endRef, start, end, polys, kMaxPathPolys);
  if (count == 0) return false;
  // A corridor cut short by the polygon buffer counts as partial, just like an unreachable goal;
  // the end then moves to the nearest point of the last polygon reached.
  const bool partial = polys[count - 1] != endRef;
  if (partial) world_->query->closestPointOnPoly(polys[count - 1], &end.x, &end.x, nullptr);

  constexpr int kMaxCorners = kMaxPathPolys;
  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  if (dtStatusFailed(world_->query->findStraightPath(&start.x, &end.x, polys, count, corners, nullptr, nullptr,
                                                     &cornerCount, kMaxCorners)))
    return false;
  path.corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

// True means blocked. A start off the navmesh or an unusable target counts as blocked on the spot,
// at distance 0 with no normal.
bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavHit& hit) const {
  hit = NavHit{};
  Vec3 start;
  const dtPolyRef startRef = world_->Nearest(from, kPlaceExtents, start);
  if (!startRef || !UsableNavPoint(to)) {
    hit = NavHit{from, Vec3(0), 0, true};
    return true;
  }
  dtPolyRef polys[kMaxPathPolys];
  const NavWorld::RayHit ray = world_->Raycast(startRef, start, to, polys, kMaxPathPolys);
  const float t = ray.t;
  const Vec3 normal = ray.normal;
  const int count = ray.visited;
  // A reached target has t = FLT_MAX. Otherwise t is a fraction of the way: from x = 0 to x = 10,
  // t = 0.4 stops at x = 4.
  const bool blocked = t <= 1.0f;
  Vec3 end = blocked ? start + (to - start) * t : to;
  // The walk is flat, so the height on the straight line may be off the ground; only y is taken
  // from the last polygon recorded.
  if (count > 0) {
    Vec3 surface;
    if (dtStatusSucceed(world_->query->closestPointOnPoly(polys[count - 1], &end.x, &surface.x, nullptr)))
      end.y = surface.y;
  }
  hit = NavHit{end, blocked ? normal : Vec3(0), glm::distance(start, end), blocked};
  return blocked;
}

void NavMesh::UpdateAgents(float deltaTime) {
  auto& agents = world_->agents;
  // Indexed, with the size read anew each turn, because a step that enables another agent can grow
  // the list and would invalidate iterators.
  for (std::size_t i = 0; i < agents.size(); ++i) {
    NavMeshAgent* agent = agents[i];
    World::Guard("NavMeshAgent step", agent, [&] { agent->Step(deltaTime); });
  }
}

}  // namespace burrow
