// Internal: the Detour state shared by the NavMesh service and its agents. Agents hold it
// by shared pointer, so one that is torn down after the service still unregisters safely.
#pragma once

#include "platform/nav/nav.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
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
  // Takes the measure of a newly loaded mesh and builds its search graph.
  void Survey();
  // The polygon nearest `point` within the box of `halfExtents`, or 0. Detour walks every
  // grid cell the box covers, so the box is first cut to what the tiles cover.
  dtPolyRef Nearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const;
  // One box query of Nearest; `distance` gets the find's measure (squared, see NearestPolygon).
  dtPolyRef NearestWithin(const Vec3& point, const Vec3& halfExtents, Vec3& nearest, float& distance) const;

  // The polygon corridor from `startRef` to `endRef`: Detour's findPath, the same search step
  // for step (the same node positions, costs, heap order and status bits, so the same
  // corridor), run over the graph Survey built from the mesh instead of through Detour's
  // generic tile, link and node-pool look-ups, which were most of a query's time. Reads the
  // filter's flags and area costs at each call; never runs out of nodes.
  dtStatus FindPath(dtPolyRef startRef, dtPolyRef endRef, const Vec3& startPos, const Vec3& endPos,
                    dtPolyRef* path, int* pathCount, int maxPath) const;

  struct RayHit {
    float t = 0;  // along from -> to; FLT_MAX when `to` was reached
    Vec3 normal{0};
    int visited = 0;  // polygons crossed, in `path`
  };
  // Detour's walk of a ray from polygon to polygon, stopped after as many polygons as the
  // mesh holds: a damaged mesh whose links lead round in a circle must not hold the frame.
  RayHit Raycast(dtPolyRef start, const Vec3& from, const Vec3& to, dtPolyRef* path, int maxPath) const;

 private:
  // The mesh's polygons numbered densely (tile by tile) with their links in Detour's order.
  struct Edge {
    std::uint32_t to;  // dense polygon
    dtPolyRef ref;
    float mid[3];        // where Detour places a node first reached through this link
    std::uint8_t state;  // Detour's node state: which tile side the link crosses
  };
  struct SearchNode {
    float pos[3];
    float cost;
    float total;
    float toEnd;          // straight distance from pos to the end
    std::int32_t parent;  // node, -1 for none
    std::uint32_t poly;
    std::uint32_t visit;  // the search that last touched it
    std::uint8_t flags;
  };
  struct OpenEntry {
    float total;
    std::int32_t node;
  };
  void BuildGraph();
  std::uint32_t Dense(dtPolyRef ref) const;
  SearchNode& Touch(std::uint32_t node, std::uint32_t poly) const;
  void BubbleUp(int at, OpenEntry entry) const;
  std::int32_t PopOpen() const;

  std::vector<std::uint32_t> tileBase_;   // per tile slot, the dense number of its first polygon
  std::vector<dtPolyRef> polyRefs_;
  std::vector<std::uint32_t> firstEdge_;  // per polygon, and one past the last
  std::vector<unsigned short> polyFlags_;
  std::vector<unsigned char> polyAreas_;
  std::vector<Edge> edges_;
  // Search scratch, reused (main thread only, like Detour's query object).
  mutable std::vector<SearchNode> nodes_;  // polygon count per state
  mutable std::vector<OpenEntry> open_;
  mutable int openSize_ = 0;
  mutable std::uint32_t visit_ = 0;
};

// Finite and within the navmesh's coordinate range (see kMaxNavCoordinate).
bool UsableNavPoint(const Vec3& point);

// Where agents look for the navmesh around their node, and around a destination.
inline constexpr Vec3 kPlaceExtents{1.0f, 2.0f, 1.0f};
inline constexpr Vec3 kDestinationExtents{3.0f, 2.0f, 3.0f};
inline constexpr int kMaxPathPolys = 256;
inline constexpr int kMaxSearchNodes = 4096;

}  // namespace burrow
