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

  bool ready() const { return mesh && query; }
  // The polygon nearest `point` within the box of `halfExtents`, or 0.
  dtPolyRef Nearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const;
};

// Where agents look for the navmesh around their node, and around a destination.
inline constexpr Vec3 kPlaceExtents{1.0f, 2.0f, 1.0f};
inline constexpr Vec3 kDestinationExtents{3.0f, 2.0f, 3.0f};
inline constexpr int kMaxPathPolys = 256;
inline constexpr int kMaxSearchNodes = 4096;

}  // namespace burrow
