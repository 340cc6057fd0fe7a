// Internal: the Detour state shared by the NavMesh service and its agents. Agents hold it
// by shared pointer, so one that is torn down after the service still unregisters safely.
#pragma once

#include "platform/nav/nav.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

namespace burrow {

struct NavWorld {
  struct MeshFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
  };
  struct QueryFree {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
  };

  std::unique_ptr<dtNavMesh, MeshFree> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query;
  dtQueryFilter filter;
  NavAgentDimensions agent;
  unsigned generation = 0;
  std::vector<NavMeshAgent*> agents;  // enabled agents, in the order they were enabled

  // What the loaded tiles cover (their vertices), and how many polygons they hold.
  Vec3 boundsMin{0};
  Vec3 boundsMax{0};
  int polygons = 0;

  bool ready() const { return mesh && query; }
  // Takes the measure of a newly loaded mesh.
  void Survey();
  // The polygon nearest `point` within the box of `halfExtents`, or 0. Detour walks every
  // grid cell the box covers, so the box is first cut to what the tiles cover.
  dtPolyRef Nearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const;
  // One box query of Nearest; `distance` gets the find's measure (squared, see NearestPolygon).
  dtPolyRef NearestWithin(const Vec3& point, const Vec3& halfExtents, Vec3& nearest, float& distance) const;

  // Detour's path search over polygons from `startRef` (at `start`) towards `endRef`: the
  // corridor in `polys`, start first, and its length; 0 when nothing was found. A corridor
  // that stops short of `endRef` is the best part-way path.
  int FindCorridor(dtPolyRef startRef, dtPolyRef endRef, const Vec3& start, const Vec3& end, dtPolyRef* polys,
                   int maxPolys) const;

  struct RayHit {
    float t = 0;  // along from -> to; FLT_MAX when `to` was reached
    Vec3 normal{0};
    int visited = 0;  // polygons crossed, in `path`
  };
  // Detour's walk of a ray from polygon to polygon, stopped after as many polygons as the
  // mesh holds: a damaged mesh whose links lead round in a circle must not hold the frame.
  RayHit Raycast(dtPolyRef start, const Vec3& from, const Vec3& to, dtPolyRef* path, int maxPath) const;
};

// Finite and within the navmesh's coordinate range (see kMaxNavCoordinate).
bool UsableNavPoint(const Vec3& point);

// Where agents look for the navmesh around their node, and around a destination.
inline constexpr Vec3 kPlaceExtents{1.0f, 2.0f, 1.0f};
inline constexpr Vec3 kDestinationExtents{3.0f, 2.0f, 3.0f};
inline constexpr int kMaxPathPolys = 256;
inline constexpr int kMaxSearchNodes = 4096;

}  // namespace burrow
