#include "platform/nav/nav_world.h"

#include "platform/nav/navmesh_file.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace burrow {
namespace {

// Detour's choice of the nearest polygon (findNearestPoly), over the polygons a box query
// hands it: straight-line distance, or only the height above a polygon the point is over,
// less the climb.
class NearestPolygon final : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMeshQuery& query, const Vec3& point) : query_(query), point_(point) {}

  void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      bool over = false;
      query_.closestPointOnPoly(refs[i], &point_.x, closest, &over);
      float diff[3];
      dtVsub(diff, &point_.x, closest);
      float distance = dtVlenSqr(diff);
      if (over) {
        distance = dtAbs(diff[1]) - tile->header->walkableClimb;
        distance = distance > 0 ? distance * distance : 0;
      }
      if (distance < best_) {
        best_ = distance;
        ref_ = refs[i];
        nearest_ = Vec3(closest[0], closest[1], closest[2]);
      }
    }
  }

  dtPolyRef ref() const { return ref_; }
  const Vec3& nearest() const { return nearest_; }
  // Squared: to the nearest point, or of the height beyond the climb over a polygon.
  float distance() const { return best_; }

 private:
  const dtNavMeshQuery& query_;
  Vec3 point_;
  float best_ = FLT_MAX;
  dtPolyRef ref_ = 0;
  Vec3 nearest_{0};
};

}  // namespace

bool UsableNavPoint(const Vec3& point) {
  return std::abs(point.x) <= kMaxNavCoordinate && std::abs(point.y) <= kMaxNavCoordinate &&
         std::abs(point.z) <= kMaxNavCoordinate;
}

void NavWorld::Survey() {
  boundsMin = Vec3(FLT_MAX);
  boundsMax = Vec3(-FLT_MAX);
  polygons = 0;
  const dtNavMesh& navMesh = *mesh;
  for (int i = 0; i < navMesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = navMesh.getTile(i);
    if (!tile || !tile->header) continue;
    polygons += tile->header->polyCount;
    const auto take = [&](const float* v, int count) {
      for (int k = 0; k < count; ++k) {
        boundsMin = glm::min(boundsMin, Vec3(v[k * 3], v[k * 3 + 1], v[k * 3 + 2]));
        boundsMax = glm::max(boundsMax, Vec3(v[k * 3], v[k * 3 + 1], v[k * 3 + 2]));
      }
    };
    take(tile->verts, tile->header->vertCount);
    take(tile->detailVerts, tile->header->detailVertCount);
  }
  BuildGraph();
}

namespace {

// Detour's search heuristic scale and node flags.
constexpr float kHeuristicScale = 0.999f;
constexpr std::uint8_t kOpen = 1;
constexpr std::uint8_t kClosed = 2;

// Detour's portal between two linked polygons: the first link from `from` to `to` decides it.
void PortalMidpoint(const dtMeshTile* fromTile, const dtPoly* fromPoly, dtPolyRef fromRef, const dtMeshTile* toTile,
                    const dtPoly* toPoly, dtPolyRef toRef, float* mid) {
  const dtLink* link = nullptr;
  for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK && !link; i = fromTile->links[i].next)
    if (fromTile->links[i].ref == toRef) link = &fromTile->links[i];
  float left[3] = {0, 0, 0};
  float right[3] = {0, 0, 0};
  if (fromPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
    dtVcopy(left, &fromTile->verts[fromPoly->verts[link->edge] * 3]);
    dtVcopy(right, left);
  } else if (toPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
    // The connection's end on this side: the link back from it.
    for (unsigned int i = toPoly->firstLink; i != DT_NULL_LINK; i = toTile->links[i].next)
      if (toTile->links[i].ref == fromRef) {
        dtVcopy(left, &toTile->verts[toPoly->verts[toTile->links[i].edge] * 3]);
        break;
      }
    dtVcopy(right, left);
  } else {
    const float* v0 = &fromTile->verts[fromPoly->verts[link->edge] * 3];
    const float* v1 = &fromTile->verts[fromPoly->verts[link->edge + 1 < fromPoly->vertCount ? link->edge + 1 : 0] * 3];
    dtVcopy(left, v0);
    dtVcopy(right, v1);
    // A link across a tile side covers part of the edge.
    if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
      constexpr float kScale = 1.0f / 255.0f;
      dtVlerp(left, v0, v1, link->bmin * kScale);
      dtVlerp(right, v0, v1, link->bmax * kScale);
    }
  }
  mid[0] = (left[0] + right[0]) * 0.5f;
  mid[1] = (left[1] + right[1]) * 0.5f;
  mid[2] = (left[2] + right[2]) * 0.5f;
}

}  // namespace

void NavWorld::BuildGraph() {
  tileBase_.clear();
  polyRefs_.clear();
  firstEdge_.clear();
  polyFlags_.clear();
  polyAreas_.clear();
  edges_.clear();
  nodes_.clear();
  open_.clear();
  openSize_ = 0;
  visit_ = 0;
  if (!mesh) return;
  const dtNavMesh& navMesh = *mesh;
  tileBase_.assign(static_cast<std::size_t>(navMesh.getMaxTiles()), 0);
  std::uint32_t count = 0;
  for (int t = 0; t < navMesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = navMesh.getTile(t);
    tileBase_[static_cast<std::size_t>(t)] = count;
    if (tile && tile->header) count += static_cast<std::uint32_t>(tile->header->polyCount);
  }
  polyRefs_.reserve(count);
  firstEdge_.reserve(count + 1);
  std::uint8_t states = 1;
  for (int t = 0; t < navMesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = navMesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = navMesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly* poly = &tile->polys[p];
      const dtPolyRef ref = base | static_cast<dtPolyRef>(p);
      polyRefs_.push_back(ref);
      polyFlags_.push_back(poly->flags);
      polyAreas_.push_back(poly->getArea());
      firstEdge_.push_back(static_cast<std::uint32_t>(edges_.size()));
      for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
        const dtLink& link = tile->links[i];
        const dtMeshTile* toTile = nullptr;
        const dtPoly* toPoly = nullptr;
        if (!link.ref || dtStatusFailed(navMesh.getTileAndPolyByRef(link.ref, &toTile, &toPoly))) continue;
        Edge edge{};
        edge.to = Dense(link.ref);
        edge.ref = link.ref;
        edge.state = link.side != 0xff ? static_cast<std::uint8_t>(link.side >> 1) : 0;
        states = std::max<std::uint8_t>(states, static_cast<std::uint8_t>(edge.state + 1));
        PortalMidpoint(tile, poly, ref, toTile, toPoly, link.ref, edge.mid);
        edges_.push_back(edge);
      }
    }
  }
  firstEdge_.push_back(static_cast<std::uint32_t>(edges_.size()));
  nodes_.assign(static_cast<std::size_t>(count) * states, SearchNode{});
  open_.assign(nodes_.size(), OpenEntry{});
}

std::uint32_t NavWorld::Dense(dtPolyRef ref) const {
  unsigned int salt = 0;
  unsigned int tile = 0;
  unsigned int poly = 0;
  mesh->decodePolyId(ref, salt, tile, poly);
  return tileBase_[tile] + poly;
}

NavWorld::SearchNode& NavWorld::Touch(std::uint32_t node, std::uint32_t poly) const {
  SearchNode& n = nodes_[node];
  if (n.visit != visit_) n = SearchNode{{0, 0, 0}, 0, 0, 0, -1, poly, visit_, 0};
  return n;
}

// Detour's binary heap on `total` (dtNodeQueue), step for step: equal totals leave in the
// same order, so ties break as Detour's do. Entries carry their total so the sift reads only
// the heap.
void NavWorld::BubbleUp(int at, OpenEntry entry) const {
  OpenEntry* heap = open_.data();
  int parent = (at - 1) / 2;
  while (at > 0 && heap[parent].total > entry.total) {
    heap[at] = heap[parent];
    at = parent;
    parent = (at - 1) / 2;
  }
  heap[at] = entry;
}

std::int32_t NavWorld::PopOpen() const {
  OpenEntry* heap = open_.data();
  const std::int32_t top = heap[0].node;
  const OpenEntry last = heap[--openSize_];
  int at = 0;
  int child = 1;
  while (child < openSize_) {
    if (child + 1 < openSize_ && heap[child].total > heap[child + 1].total) ++child;
    heap[at] = heap[child];
    at = child;
    child = at * 2 + 1;
  }
  if (openSize_ > 0) BubbleUp(at, last);
  return top;
}

dtStatus NavWorld::FindPath(dtPolyRef startRef, dtPolyRef endRef, const Vec3& startPos, const Vec3& endPos,
                            dtPolyRef* path, int* pathCount, int maxPath) const {
  if (!pathCount) return DT_FAILURE | DT_INVALID_PARAM;
  *pathCount = 0;
  if (!ready() || polyRefs_.empty() || !mesh->isValidPolyRef(startRef) || !mesh->isValidPolyRef(endRef) ||
      !dtVisfinite(&startPos.x) || !dtVisfinite(&endPos.x) || !path || maxPath <= 0)
    return DT_FAILURE | DT_INVALID_PARAM;
  if (startRef == endRef) {
    path[0] = startRef;
    *pathCount = 1;
    return DT_SUCCESS;
  }
  if (++visit_ == 0) {  // the stamps wrapped: forget them all
    for (SearchNode& n : nodes_) n.visit = 0;
    visit_ = 1;
  }
  openSize_ = 0;
  const auto polyCount = static_cast<std::uint32_t>(polyRefs_.size());
  const std::uint32_t start = Dense(startRef);
  const std::uint32_t end = Dense(endRef);
  const unsigned short include = filter.getIncludeFlags();
  const unsigned short exclude = filter.getExcludeFlags();

  SearchNode& first = Touch(start, start);
  dtVcopy(first.pos, &startPos.x);
  first.toEnd = dtVdist(&startPos.x, &endPos.x);
  first.total = first.toEnd * kHeuristicScale;
  first.flags = kOpen;
  BubbleUp(openSize_++, OpenEntry{first.total, static_cast<std::int32_t>(start)});
  auto lastBest = static_cast<std::int32_t>(start);
  float lastBestCost = first.total;

  while (openSize_ > 0) {
    const std::int32_t bestIndex = PopOpen();
    SearchNode& best = nodes_[static_cast<std::size_t>(bestIndex)];
    best.flags = static_cast<std::uint8_t>((best.flags & ~kOpen) | kClosed);
    if (best.poly == end) {
      lastBest = bestIndex;
      break;
    }
    const std::int64_t parentPoly = best.parent >= 0 ? nodes_[static_cast<std::size_t>(best.parent)].poly : -1;
    const float bestCost = filter.getAreaCost(polyAreas_[best.poly]);
    for (std::uint32_t e = firstEdge_[best.poly]; e < firstEdge_[best.poly + 1]; ++e) {
      const Edge& edge = edges_[e];
      if (edge.to == parentPoly) continue;
      const unsigned short flags = polyFlags_[edge.to];
      if ((flags & include) == 0 || (flags & exclude) != 0) continue;
      const std::uint32_t index = edge.state * polyCount + edge.to;
      SearchNode& next = Touch(index, edge.to);
      if (next.flags == 0) {  // placed once, where it was first reached
        dtVcopy(next.pos, edge.mid);
        next.toEnd = dtVdist(next.pos, &endPos.x);
      }
      float cost = 0;
      float heuristic = 0;
      if (edge.to == end) {
        const float step = dtVdist(best.pos, next.pos) * bestCost;
        cost = best.cost + step + next.toEnd * filter.getAreaCost(polyAreas_[edge.to]);
      } else {
        cost = best.cost + dtVdist(best.pos, next.pos) * bestCost;
        heuristic = next.toEnd * kHeuristicScale;
      }
      const float total = cost + heuristic;
      if ((next.flags & (kOpen | kClosed)) && total >= next.total) continue;
      next.parent = bestIndex;
      next.flags = static_cast<std::uint8_t>(next.flags & ~kClosed);
      next.cost = cost;
      next.total = total;
      if (next.flags & kOpen) {
        // Found by a scan, as Detour does: cheaper than keeping every node's place.
        int at = 0;
        while (at < openSize_ && open_.data()[at].node != static_cast<std::int32_t>(index)) ++at;
        if (at == openSize_) ++openSize_;  // never expected: an open node is in the heap
        BubbleUp(at, OpenEntry{total, static_cast<std::int32_t>(index)});
      } else {
        next.flags |= kOpen;
        BubbleUp(openSize_++, OpenEntry{total, static_cast<std::int32_t>(index)});
      }
      if (heuristic < lastBestCost) {
        lastBestCost = heuristic;
        lastBest = static_cast<std::int32_t>(index);
      }
    }
  }

  // Back from the last node, keeping the part nearest the start when the path is too long.
  int length = 0;
  for (std::int32_t n = lastBest; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent)
    if (++length > static_cast<int>(nodes_.size())) return DT_FAILURE;  // parents in a circle: never expected
  std::int32_t node = lastBest;
  for (int skip = length; skip > maxPath; --skip) node = nodes_[static_cast<std::size_t>(node)].parent;
  const int written = std::min(length, maxPath);
  for (int i = written - 1; i >= 0; --i) {
    path[i] = polyRefs_[nodes_[static_cast<std::size_t>(node)].poly];
    node = nodes_[static_cast<std::size_t>(node)].parent;
  }
  *pathCount = written;
  dtStatus status = DT_SUCCESS;
  if (length > maxPath) status |= DT_BUFFER_TOO_SMALL;
  if (nodes_[static_cast<std::size_t>(lastBest)].poly != end) status |= DT_PARTIAL_RESULT;
  return status;
}

dtPolyRef NavWorld::Nearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const {
  if (!ready() || !UsableNavPoint(point) || !(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0))
    return 0;
  // Most points lie on or right by the mesh: a narrow look first. A polygon the narrow box
  // leaves out lies further across than the box reaches (one the point is over overlaps it),
  // so a find nearer than that is the wide box's answer too, and the wide look is spared.
  constexpr float kNarrow = 0.75f;
  if (halfExtents.x > kNarrow || halfExtents.z > kNarrow) {
    const Vec3 narrow(std::min(halfExtents.x, kNarrow), halfExtents.y, std::min(halfExtents.z, kNarrow));
    const float reach = std::min(narrow.x, narrow.z);
    float distance = FLT_MAX;
    const dtPolyRef ref = NearestWithin(point, narrow, nearest, distance);
    if (ref && distance < reach * reach) return ref;
  }
  float distance = FLT_MAX;
  return NearestWithin(point, halfExtents, nearest, distance);
}

dtPolyRef NavWorld::NearestWithin(const Vec3& point, const Vec3& halfExtents, Vec3& nearest, float& distance) const {
  // A little beyond the vertices: Detour's search tree rounds polygon boxes outward.
  constexpr float kMargin = 0.01f;
  const Vec3 low = glm::max(point - halfExtents, boundsMin - kMargin);
  const Vec3 high = glm::min(point + halfExtents, boundsMax + kMargin);
  if (low.x > high.x || low.y > high.y || low.z > high.z) return 0;
  const Vec3 centre = (low + high) * 0.5f;
  const Vec3 extents = (high - low) * 0.5f;
  NearestPolygon found(*query, point);
  if (dtStatusFailed(query->queryPolygons(&centre.x, &extents.x, &filter, &found)) || !found.ref()) return 0;
  nearest = found.nearest();
  distance = found.distance();
  return found.ref();
}

NavWorld::RayHit NavWorld::Raycast(dtPolyRef start, const Vec3& from, const Vec3& to, dtPolyRef* path,
                                   int maxPath) const {
  RayHit hit;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh->getTileAndPolyByRef(start, &tile, &poly))) return hit;
  dtPolyRef current = start;
  for (int step = 0; step < std::max(polygons, 1); ++step) {
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int count = poly->vertCount;
    for (int i = 0; i < count; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    float tmin = 0;
    float tmax = 0;
    int segMin = 0;
    int segMax = 0;
    if (!dtIntersectSegmentPoly2D(&from.x, &to.x, verts, count, tmin, tmax, segMin, segMax)) return hit;
    hit.t = std::max(hit.t, tmax);
    if (hit.visited < maxPath) path[hit.visited++] = current;
    if (segMax == -1) {  // the end lies inside this polygon
      hit.t = FLT_MAX;
      return hit;
    }
    // Across the exit edge, if a neighbour lies there and the ray passes its portal.
    dtPolyRef next = 0;
    const dtMeshTile* nextTile = nullptr;
    const dtPoly* nextPoly = nullptr;
    for (unsigned int i = poly->firstLink; i != DT_NULL_LINK && !next; i = tile->links[i].next) {
      const dtLink& link = tile->links[i];
      if (link.edge != segMax) continue;
      mesh->getTileAndPolyByRefUnsafe(link.ref, &nextTile, &nextPoly);
      // The filter's flag test (Detour keeps passFilter inside its library).
      const bool passes =
          (nextPoly->flags & filter.getIncludeFlags()) != 0 && (nextPoly->flags & filter.getExcludeFlags()) == 0;
      if (nextPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION || !passes) continue;
      if (link.side == 0xff || (link.bmin == 0 && link.bmax == 255)) {
        next = link.ref;
        continue;
      }
      // A link over part of a tile's edge: the crossing must lie within it.
      const float* left = &tile->verts[poly->verts[link.edge] * 3];
      const float* right = &tile->verts[poly->verts[(link.edge + 1) % count] * 3];
      const int axis = link.side == 0 || link.side == 4 ? 2 : 0;
      float low = left[axis] + (right[axis] - left[axis]) * (link.bmin / 255.0f);
      float high = left[axis] + (right[axis] - left[axis]) * (link.bmax / 255.0f);
      if (low > high) std::swap(low, high);
      const float crossing = (&from.x)[axis] + ((&to.x)[axis] - (&from.x)[axis]) * tmax;
      if (crossing >= low && crossing <= high) next = link.ref;
    }
    if (!next) {
      // A wall: the normal of the exit edge, in the plane.
      const float* a = &verts[segMax * 3];
      const float* b = &verts[(segMax + 1 < count ? segMax + 1 : 0) * 3];
      hit.normal = Vec3(b[2] - a[2], 0, -(b[0] - a[0]));
      const float length = glm::length(hit.normal);
      if (length > 0) hit.normal /= length;
      return hit;
    }
    current = next;
    tile = nextTile;
    poly = nextPoly;
  }
  return hit;  // walked as many polygons as there are: taken as blocked where it got to
}

}  // namespace burrow
