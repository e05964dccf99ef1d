/*
 * Turns a surface's fields into a Detour mesh in one pass. The fields are checked first, then the
 * ground becomes triangles, the triangles become voxels, and the voxels become regions, contours,
 * polygons and finally packed tile data. Each stage reads what the one before it produced, so
 * their order is fixed. Intermediate results sit in owning pointers, which lets any stage return
 * early without leaking. A failure fills `error` and returns null; on success the caller owns the
 * mesh.
 */
#include "engine/nav/NavBake.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/nav/NavSurface.h"

namespace engine::nav_detail {
namespace {

// Both limits apply. 4096 x 1024 cells is exactly the total allowed, while 4096 x 4096 passes the
// side limit and fails the total.
constexpr int kMaxCellsPerSide = 4096;
constexpr long long kMaxCells = 4LL * 1024 * 1024;
// Any non-zero bit would do for the default filter, which includes every flag; a polygon with
// flags 0 is skipped by queries.
constexpr unsigned short kWalkableFlag = 1;

// Keeps Recast's last error line for the message.
class BakeContext : public rcContext {
public:
    // Logging has to stay enabled or doLog is not reached; only the timers are turned off.
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // A negative length is clamped before the cast, which would otherwise turn it into a huge
        // size.
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// Recast objects must go back through Recast's own free functions, not `delete`, so each type gets
// a deleter for unique_ptr.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A positive yaw turns +Z toward +X: at 90 degrees (0, 0, 1) becomes (1, 0, 0). Heights do not
// change.
glm::vec3 YawRotate(const glm::vec3& v, float yawDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) * v;
}

// The four footprint corners of a box (x, z), in order around it.
void BoxFootprint(const NavBox& box, glm::vec3 out[4]) {
    const glm::vec3 h = box.size * 0.5f;
    // Neighbours in this list share an edge. Box() builds its side walls from consecutive corners,
    // and the obstacle carving needs the outline as a proper polygon.
    const glm::vec3 offsets[4] = {{-h.x, 0, -h.z}, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z}};
    for (int i = 0; i < 4; ++i) out[i] = box.center + YawRotate(offsets[i], box.yaw);
}

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;

    // Returns the vertex index, not the float offset: the first call leaves 3 floats and returns 3
    // / 3 - 1 = 0.
    int Add(const glm::vec3& p) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    glm::vec3 At(int i) const {
        const size_t k = static_cast<size_t>(i) * 3;
        return {verts[k], verts[k + 1], verts[k + 2]};
    }
    // Adds a triangle facing away from `inside` (Recast reads the face normal from the winding).
    void Triangle(int a, int b, int c, const glm::vec3& inside) {
        const glm::vec3 pa = At(a), pb = At(b), pc = At(c);
        const glm::vec3 n = glm::cross(pb - pa, pc - pa);
        // Swapping two corners reverses the winding and so flips the normal. Callers can therefore
        // pass corners in either direction around the face.
        if (glm::dot(n, (pa + pb + pc) / 3.0f - inside) < 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // Splits along the a-c diagonal, so the corners must be given in order around the face.
    void Quad(int a, int b, int c, int d, const glm::vec3& inside) {
        Triangle(a, b, c, inside);
        Triangle(a, c, d, inside);
    }
    // The side faces are vertical and the bottom faces down, so with a slope limit below 90
    // degrees only the top can be marked walkable. The other faces are still rasterized as solid.
    void Box(const NavBox& box) {
        glm::vec3 foot[4];
        BoxFootprint(box, foot);
        const float bottom = box.center.y - box.size.y * 0.5f, top = box.center.y + box.size.y * 0.5f;
        int lo[4], hi[4];
        for (int i = 0; i < 4; ++i) {
            lo[i] = Add({foot[i].x, bottom, foot[i].z});
            hi[i] = Add({foot[i].x, top, foot[i].z});
        }
        const glm::vec3 c = box.center;
        Quad(hi[0], hi[1], hi[2], hi[3], c);
        Quad(lo[0], lo[1], lo[2], lo[3], c);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            Quad(lo[i], lo[j], hi[j], hi[i], c);
        }
    }
};

bool Positive(float v) {
    // NaN fails the comparison and infinity fails the second test.
    return v > 0.0f && std::isfinite(v);
}
bool Positive(const glm::vec3& v) {
    return Positive(v.x) && Positive(v.y) && Positive(v.z);
}
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Indexed(const char* field, size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

// Stops at the first bad field. The bake relies on these checks later: it divides by the cell
// sizes and takes the bounds of geometry that must not be empty.
bool Validate(const NavSurface& s, std::string& error) {
    auto fail = [&](const std::string& message) {
        error = message;
        return false;
    };
    if (!Positive(s.cellSize)) return fail("cellSize: must be above 0");
    if (!Positive(s.cellHeight)) return fail("cellHeight: must be above 0");
    // Written as a negated `>=` so that NaN, for which every comparison is false, is rejected too.
    if (!(s.agentRadius >= 0.0f) || !std::isfinite(s.agentRadius))
        return fail("agentRadius: must be 0 or more");
    if (!Positive(s.agentHeight)) return fail("agentHeight: must be above 0");
    if (!(s.agentMaxClimb >= 0.0f) || !std::isfinite(s.agentMaxClimb))
        return fail("agentMaxClimb: must be 0 or more");
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f))
        return fail("agentMaxSlope: must be from 0 up to (not including) 90 degrees");
    if (s.maxAgents < 1) return fail("maxAgents: must be 1 or more");
    // (0, 0) is the one accepted size with a zero side; (10, 0) is an error.
    const bool noRect = s.size.x == 0.0f && s.size.y == 0.0f;
    if (!noRect && !(Positive(s.size.x) && Positive(s.size.y)))
        return fail("size: both sides must be above 0 (or both 0 for no ground rectangle)");
    for (size_t i = 0; i < s.groundBoxes.size(); ++i) {
        const NavBox& b = s.groundBoxes[i];
        if (!Positive(b.size) || !Finite(b.center) || !std::isfinite(b.yaw))
            return fail(Indexed("groundBoxes", i) + ".size: must be above 0 on every axis");
    }
    for (size_t i = 0; i < s.obstacleBoxes.size(); ++i) {
        const NavBox& b = s.obstacleBoxes[i];
        if (!Positive(b.size) || !Finite(b.center) || !std::isfinite(b.yaw))
            return fail(Indexed("obstacleBoxes", i) + ".size: must be above 0 on every axis");
    }
    for (size_t i = 0; i < s.obstacleCylinders.size(); ++i) {
        const NavCylinder& c = s.obstacleCylinders[i];
        if (!Positive(c.radius) || !Finite(c.center))
            return fail(Indexed("obstacleCylinders", i) + ".radius: must be above 0");
        if (!Positive(c.height)) return fail(Indexed("obstacleCylinders", i) + ".height: must be above 0");
    }
    if (noRect && s.groundBoxes.empty())
        return fail("size: nothing to bake (size is (0, 0) and groundBoxes is empty)");
    return true;
}

} // namespace

dtNavMesh* BakeNavMesh(const NavSurface& s, std::string& error) {
    if (!Validate(s, error)) return nullptr;

    Geometry geometry;
    // Testing one side is enough, since Validate lets through only both sides positive or both
    // zero.
    if (s.size.x > 0.0f) {
        const float hx = s.size.x * 0.5f, hz = s.size.y * 0.5f;
        const int a = geometry.Add({-hx, 0, -hz}), b = geometry.Add({-hx, 0, hz});
        const int c = geometry.Add({hx, 0, hz}), d = geometry.Add({hx, 0, -hz});
        // The inside point lies below the rectangle, which makes both triangles face up.
        geometry.Quad(a, b, c, d, {0, -1, 0});
    }
    for (const NavBox& box : s.groundBoxes) geometry.Box(box);

    // Starts inverted so that the first vertex sets both bounds; `i % 3` picks the axis from the
    // flat x, y, z list.
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    for (size_t i = 0; i < geometry.verts.size(); ++i) {
        bmin[i % 3] = std::min(bmin[i % 3], geometry.verts[i]);
        bmax[i % 3] = std::max(bmax[i % 3], geometry.verts[i]);
    }
    const float cs = s.cellSize, ch = s.cellHeight;
    // Align the voxel columns so that a floor at local y 0 comes out at y 0 (not one cell higher): floors
    // land on the first cell boundary at or above them.
    const float lowest = bmin[1];
    // With the lowest vertex at 0 and cells of 0.2, `below` is 1 and the field starts at -0.1998.
    // A floor at 0 is then 0.999 cells up, rounds up to cell 1 and comes out at 0.0002. Without
    // the small offset it would sit on the boundary itself, where a rounding error could lift it a
    // whole cell. The extra 1 keeps the start below the lowest vertex.
    const int below = static_cast<int>(std::ceil(-lowest / ch)) + 1;
    bmin[1] = -static_cast<float>(below) * ch + 0.001f * ch;
    bmax[1] = bmax[1] + s.agentHeight + ch;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
    // Checked before anything of this size is allocated. A 1000 x 1000 ground at cell size 0.25
    // gives 4000 x 4000 cells, which fits per side but exceeds the total; at 0.5 it gives 2000 x
    // 2000 and passes.
    if (cfg.width > kMaxCellsPerSide || cfg.height > kMaxCellsPerSide ||
        static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        error = "cellSize: the ground spans " + std::to_string(cfg.width) + " x " +
                std::to_string(cfg.height) + " cells, more than a bake allows (" +
                std::to_string(kMaxCellsPerSide) + " per side); raise cellSize";
        return nullptr;
    }
    // The grid size is rounded to whole cells, so ground narrower than half a cell would give 0.
    cfg.width = std::max(cfg.width, 1);
    cfg.height = std::max(cfg.height, 1);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // World sizes become cell counts. Height and radius round up so that clearance is not
    // understated; climb rounds down so that no step is higher than asked. The default fields give
    // height 2.0 / 0.2 = 10, climb 0.5 / 0.2 = 2 and radius 0.5 / 0.25 = 2. Recast needs a height
    // of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    // 12 world units expressed in cells, 48 at a cell size of 0.25. The simplification error below
    // is in cells already.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, so they scale with cellSize. At 0.25, isolated patches under 64
    // cells (4 square units) are dropped, and regions under 400 cells (25 square units) are merged
    // into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit per polygon; packing fails with a larger value.
    cfg.maxVertsPerPoly = 6;
    // Unlike the values above, the detail distances are in world units.
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;

    BakeContext ctx;
    // `step` completes the sentence "baking failed while ...". The null result lets each stage
    // report and return in one statement.
    auto failed = [&](const char* step) {
        error =
            std::string("baking failed while ") + step + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
        return nullptr;
    };

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
        return failed("allocating the voxel field");
    const int vertCount = static_cast<int>(geometry.verts.size() / 3);
    const int triCount = static_cast<int>(geometry.tris.size() / 3);
    // Triangles start as not walkable and the marking below only upgrades those within the slope
    // limit. Steeper ones keep RC_NULL_AREA but still fill voxels, which is how box sides become
    // walls.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), vertCount,
                            geometry.tris.data(), triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), vertCount, geometry.tris.data(), areas.data(),
                              triCount, *solid, cfg.walkableClimb))
        return failed("rasterizing the ground");
    // This filter can make spans walkable again, so it runs before the ledge filter; after it, it
    // would undo part of that filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("compacting the voxel field");
    // The compact field holds all that the later stages read, so the large voxel field is released
    // early.
    solid.reset();

    // Obstacles are carved before the erosion so that agents keep their radius from them too.
    for (const NavBox& box : s.obstacleBoxes) {
        glm::vec3 foot[4];
        BoxFootprint(box, foot);
        float verts[12];
        for (int i = 0; i < 4; ++i) {
            verts[i * 3] = foot[i].x;
            // Only x and z shape the outline; the vertical range comes from the two heights passed
            // to the call.
            verts[i * 3 + 1] = box.center.y;
            verts[i * 3 + 2] = foot[i].z;
        }
        const float bottom = box.center.y - box.size.y * 0.5f, top = box.center.y + box.size.y * 0.5f;
        // Ground is blocked from one agent height below the bottom up to the top. For an agent 2
        // high, a box with its bottom at 1.5 reaches down to -0.5 and carves ground at 0; with its
        // bottom at 2.5 it reaches only 0.5 and leaves that ground walkable.
        rcMarkConvexPolyArea(&ctx, verts, 4, bottom - s.agentHeight, top, RC_NULL_AREA, *chf);
    }
    for (const NavCylinder& cyl : s.obstacleCylinders) {
        const float bottom = cyl.center.y - cyl.height * 0.5f;
        // The base drops by the agent height and the height grows by the same amount, so the top
        // stays put: centre 1, height 2 and agent 2 give a range from -2 to 2.
        const float base[3] = {cyl.center.x, bottom - s.agentHeight, cyl.center.z};
        rcMarkCylinderArea(&ctx, base, cyl.radius, cyl.height + s.agentHeight, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("keeping the agent radius clear");
    // The region step grows its regions from this distance field, so it must be built after the
    // last change to the walkable area and before rcBuildRegions.
    if (!rcBuildDistanceField(&ctx, *chf)) return failed("building the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("building regions");

    std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("tracing contours");
    std::unique_ptr<rcPolyMesh, PolyMeshFree> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return failed("building polygons");
    // Empty input is not an error to the stages above, so it is caught here. Packing would refuse
    // it too, but with a message that hides the cause.
    if (poly->npolys == 0) {
        error = "size: nothing walkable is left after the obstacles and the agent radius";
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failed("building the height detail");
    // Detour's default filter only walks polygons with a flag set.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] != RC_NULL_AREA ? kWalkableFlag : 0;

    // The parameters only point into `poly` and `detail`, which must stay alive until the data is
    // packed. Agent sizes are passed in world units here, not in cells.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return failed("packing the mesh (too many vertices: raise cellSize)");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        return failed("allocating the mesh");
    }
    // With DT_TILE_FREE_DATA the mesh frees `data` itself, but only once init has succeeded. On
    // failure the buffer still belongs to this function, so both are freed.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return failed("loading the mesh");
    }
    return mesh;
}

} // namespace engine::nav_detail
