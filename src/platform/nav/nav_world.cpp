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

int NavWorld::FindCorridor(dtPolyRef startRef, dtPolyRef endRef, const Vec3& start, const Vec3& end,
                           dtPolyRef* polys, int maxPolys) const {
  int count = 0;
  // A path up a floor or more is searched from its top. The straight-line guide knows no
  // stairs, so a search floods the floor it starts on round the point under its goal before
  // it climbs, and buildings narrow upwards: the ground with its grounds is the largest
  // floor, the top the smallest. The costs are the same either way round, and so is the
  // path, but for ties.
  if (end.y - start.y > agent.height && startRef != endRef) {
    // Reaching the start is what counts: a part-way corridor, or one the buffer cut short,
    // ends elsewhere.
    const dtStatus found = query->findPath(endRef, startRef, &end.x, &start.x, &filter, polys, &count, maxPolys);
    if (dtStatusSucceed(found) && count > 0 && polys[count - 1] == startRef) {
      std::reverse(polys, polys + count);
      return count;
    }
    // Unreachable, or longer than the buffer: only the search from the start says how far
    // towards the end one can get.
  }
  const dtStatus found = query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &count, maxPolys);
  return dtStatusFailed(found) ? 0 : count;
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
