/*
 * Builds boxes, cylinders, spheres, cloud puffs, lathed solids and ribbons as plain triangle
 * lists. A builder first raises too small sizes and counts to a usable minimum, then appends
 * vertices, then triangles that refer to them by a base index taken beforehand, and closes a
 * material slot over the indices added. The cloud puff instead merges spheres and rewrites their
 * lightmap coordinates. Each builder also divides the lightmap square among its surfaces, so a new
 * surface needs a free cell of its own.
 */
#include "engine/render/procedural_mesh.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kMinSize = 0.001f;  // metres; smaller sizes would give degenerate normals

uint32_t vertexCount(const MeshData& m) { return static_cast<uint32_t>(m.positions.size()); }

// Grows all four streams together, so that one index is valid in each of them.
void addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv0, glm::vec2 uv1) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uv0.push_back(uv0);
    m.uv1.push_back(uv1);
}

void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The slot runs from firstIndex to the present end of the list, so call this after the slot's last
// triangle and before the first one of the next.
void closeSlot(MeshData& m, uint32_t firstIndex) {
    m.submeshes.push_back({firstIndex, static_cast<uint32_t>(m.indices.size()) - firstIndex});
}

// A rectangle of the lightmap atlas: uv1 = origin + local * extent.
struct AtlasCell {
    glm::vec2 origin;
    glm::vec2 extent;
    // Takes local coordinates in 0..1: origin (0.01, 0.01) with extent (0.98, 0.47) maps (1, 1) to
    // (0.99, 0.48).
    glm::vec2 at(glm::vec2 local) const { return origin + local * extent; }
};

}  // namespace

// Gives each face four vertices of its own, 24 in all, because a corner shared between faces could
// hold only one normal and the edges would shade round.
MeshData makeBox(glm::vec3 size) {
    struct Face {
        glm::vec3 n, u, v;
    };
    // In each row u x v equals n. That makes the corner order below counter-clockwise seen from
    // outside, so a changed row must keep it.
    static constexpr Face kFaces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    static constexpr glm::vec2 kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec3 half = glm::max(size, glm::vec3(kMinSize)) * 0.5f;
    MeshData m;
    m.name = "box";
    for (int f = 0; f < 6; ++f) {
        const Face& face = kFaces[f];
        // A 3 x 2 atlas with a margin, so that lightmap texels do not bleed between faces.
        const AtlasCell cell{{(f % 3) / 3.0f + 0.01f, (f / 3) / 2.0f + 0.01f}, {1.0f / 3.0f - 0.02f, 0.5f - 0.02f}};
        const uint32_t base = vertexCount(m);
        for (const glm::vec2& c : kCorners) {
            // Maps corner values 0 and 1 to -1 and 1 along the face's axes. For size (2, 4, 6),
            // the first face's corner (0, 0) lands at (1, -2, 3).
            const glm::vec3 p = face.n * half + face.u * half * (c.x * 2 - 1) + face.v * half * (c.y * 2 - 1);
            addVertex(m, p, face.n, c, cell.at(c));
        }
        addTriangle(m, base, base + 1, base + 2);
        addTriangle(m, base, base + 2, base + 3);
    }
    closeSlot(m, 0);
    return m;
}

// The wall is a row of vertical quads with outward normals, and each cap is a fan with its own
// vertices, since its normals point along the axis.
MeshData makeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    radius = std::max(radius, kMinSize);
    const float halfH = std::max(height, kMinSize) * 0.5f;
    MeshData m;
    m.name = "cylinder";
    const AtlasCell side{{0.01f, 0.01f}, {0.98f, 0.47f}};
    const AtlasCell caps[2] = {{{0.01f, 0.52f}, {0.47f, 0.47f}}, {{0.52f, 0.52f}, {0.47f, 0.47f}}};

    const uint32_t sideBase = vertexCount(m);
    // Runs one column past the last segment: the closing column lies where the first does but
    // needs u = 1 instead of 0. With 24 segments that makes 25 columns and 50 wall vertices.
    for (int i = 0; i <= segments; ++i) {
        const float u = float(i) / segments;
        const float a = u * glm::two_pi<float>();
        const glm::vec3 n(std::sin(a), 0.0f, std::cos(a));
        addVertex(m, n * radius + glm::vec3(0, -halfH, 0), n, {u, 0}, side.at({u, 0}));
        addVertex(m, n * radius + glm::vec3(0, halfH, 0), n, {u, 1}, side.at({u, 1}));
    }
    for (int i = 0; i < segments; ++i) {
        // Columns are stored bottom vertex first, then top, so the next column starts two further
        // on.
        const uint32_t b0 = sideBase + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        addTriangle(m, b0, b1, t1);
        addTriangle(m, b0, t1, t0);
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? halfH : -halfH;
        const glm::vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        const uint32_t centre = vertexCount(m);
        addVertex(m, {0, y, 0}, n, {0.5f, 0.5f}, caps[cap].at({0.5f, 0.5f}));
        for (int i = 0; i <= segments; ++i) {
            const float a = float(i) / segments * glm::two_pi<float>();
            const glm::vec2 uv(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
            addVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, n, uv, caps[cap].at(uv));
        }
        for (int i = 0; i < segments; ++i) {
            // The rim runs from +Z towards +X, which is counter-clockwise seen from above; the
            // lower cap swaps two corners so that it faces down.
            if (cap == 0) addTriangle(m, centre, centre + 1 + i, centre + 2 + i);
            else addTriangle(m, centre, centre + 2 + i, centre + 1 + i);
        }
    }
    closeSlot(m, 0);
    return m;
}

// A grid of latitude rows from the top pole (k = 0) to the bottom one. Pole rows repeat one
// position per column, so that each column keeps its own u; 12 rings and 24 segments give 13 x 25
// = 325 vertices.
MeshData makeSphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    radius = std::max(radius, kMinSize);
    MeshData m;
    m.name = "sphere";
    for (int k = 0; k <= rings; ++k) {
        const float phi = float(k) / rings * glm::pi<float>();
        for (int i = 0; i <= segments; ++i) {
            const float theta = float(i) / segments * glm::two_pi<float>();
            const glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            const glm::vec2 uv(float(i) / segments, 1.0f - float(k) / rings);
            // Shrinks the coordinates to 0.01..0.99, leaving a margin at the lightmap's edge.
            addVertex(m, n * radius, n, uv, uv * 0.98f + 0.01f);
        }
    }
    // Vertices in one row, counting the repeated seam column; the step from a vertex to the one
    // below it.
    const uint32_t row = segments + 1;
    for (int k = 0; k < rings; ++k) {
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = k * row + i, b = (k + 1) * row + i;
            if (k != rings - 1) addTriangle(m, a, b, b + 1);  // the last band's lower edge is the pole
            if (k != 0) addTriangle(m, a, b + 1, a + 1);       // the first band's upper edge is the pole
        }
    }
    closeSlot(m, 0);
    return m;
}

// Places scaled spheres round a central one and merges them. Lobes overlap in space and inner
// surfaces are kept; only the lightmap cells are separated.
MeshData makeCloudPuff(const CloudPuffDef& def) {
    const int lobes = std::max(def.lobes, 1);
    const float radius = std::max(def.radius, kMinSize);
    const float flatten = std::clamp(def.flatten, 0.05f, 8.0f);
    const int lobeSegments = std::max(def.lobeSegments, 3);
    // Keeps rings in proportion to segments: 12 segments give 8 rings, and 3 give the minimum of
    // 2.
    const int lobeRings = std::max(lobeSegments * 2 / 3, 2);
    uint32_t state = def.seed * 2654435761u + 1u;
    auto next = [&state] {  // a small LCG: the same puff on every platform for a seed
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
        return float(state >> 8) / float(1u << 24);
    };
    std::vector<MeshData> spheres;
    std::vector<MeshInstance> parts;
    spheres.reserve(lobes);
    for (int i = 0; i < lobes; ++i) {
        // The first lobe is the big centre; the rest sit around it, smaller and lower.
        const float r = i == 0 ? radius * 0.6f : radius * (0.3f + 0.2f * next());
        // With 5 lobes, lobe 1 falls between 90 and 135 degrees. The inner max avoids a division
        // by zero for a single lobe. The centre lobe draws a number here too, so adding, removing
        // or moving a draw changes the shape that each seed gives.
        const float a = (float(i) + next() * 0.5f) / std::max(lobes - 1, 1) * glm::two_pi<float>();
        const float d = i == 0 ? 0.0f : radius * (0.35f + 0.2f * next());
        spheres.push_back(makeSphere(r, lobeRings, lobeSegments));
        // The scale applies to the sphere before this shift, so the downward offset has to be
        // multiplied by flatten itself.
        glm::mat4 t = glm::translate(glm::mat4(1.0f), {d * std::cos(a), (i == 0 ? 0.0f : -0.2f * r) * flatten, d * std::sin(a)});
        parts.push_back({nullptr, glm::scale(t, glm::vec3(1.0f, flatten, 1.0f))});
    }
    // Addresses are taken once every sphere is in the vector, so no later insertion can move a
    // sphere that a part points to.
    for (int i = 0; i < lobes; ++i) parts[i].mesh = &spheres[i];
    MeshData m = mergeMeshes(parts);
    // Each lobe keeps its own cell of the lightmap so that the merged puff does not overlap.
    const int grid = int(std::ceil(std::sqrt(float(lobes))));
    // Runs on across all lobes, which relies on the merged mesh holding the parts' vertices in the
    // order of the parts.
    size_t v = 0;
    for (int i = 0; i < lobes; ++i) {
        // Five lobes need a 3 x 3 grid, where lobe 4 gets the middle cell, starting at (1/3, 1/3).
        const AtlasCell cell{{float(i % grid) / grid, float(i / grid) / grid}, {1.0f / grid, 1.0f / grid}};
        for (size_t k = 0; k < spheres[i].positions.size(); ++k, ++v) m.uv1[v] = cell.at(spheres[i].uv1[k]);
    }
    m.name = "cloud puff";
    return m;
}

// Turns a profile of (radius, height) points about the Y axis into flat-shaded facets. Points must
// run from the bottom up, as the winding of the walls and the direction of the caps depend on it.
MeshData makeLathe(const LatheDef& def) {
    std::vector<glm::vec2> profile = def.profile;
    if (profile.size() < 2) profile = {{0.5f, -0.5f}, {0.5f, 0.5f}};
    for (glm::vec2& p : profile) p.x = std::max(p.x, 0.0f);
    const int segments = std::max(def.segments, 3);
    const float jitter = std::clamp(def.jitter, 0.0f, 0.5f);
    const size_t rings = profile.size();
    // A profile that ends where it began encloses a tube, like a tyre, and so has no open ends to
    // cap.
    const bool ring = glm::length(profile.front() - profile.back()) < kMinSize;
    uint32_t state = def.seed * 2654435761u + 7u;
    auto next = [&state] {  // the same LCG as the cloud puffs: equal solids on every platform
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    // Every ring point's radius factor, drawn ring by ring; a ring's last column is its first.
    std::vector<float> factor(rings * segments, 1.0f);
    // A jitter of 0.1 gives factors from 0.9 up to 1.1.
    if (jitter > 0.0f)
        for (float& f : factor) f = 1.0f + jitter * (2.0f * next() - 1.0f);
    // The last profile point of a closed tube is its first again, so both must share their factors
    // or the surface would split there.
    if (ring)
        for (int i = 0; i < segments; ++i) factor[(rings - 1) * segments + i] = factor[i];
    // The modulo makes the column after the last reuse the first one's factor: with 8 segments,
    // column 8 reads factor 0. Without it a jittered solid would gape at the seam.
    auto point = [&](size_t k, int i) {
        const float a = float(i) / segments * glm::two_pi<float>();
        const float r = profile[k].x * factor[k * segments + i % segments];
        return glm::vec3(r * std::sin(a), profile[k].y, r * std::cos(a));
    };

    MeshData m;
    m.name = "lathe";
    const AtlasCell side{{0.01f, 0.01f}, {0.98f, 0.64f}};
    const AtlasCell caps[2] = {{{0.01f, 0.67f}, {0.47f, 0.32f}}, {{0.52f, 0.67f}, {0.47f, 0.32f}}};
    // Adds a triangle with three vertices of its own, all carrying the face normal, which gives
    // hard edges. The cross product also serves as the area test, and a facet without area is left
    // out because its normal could not be normalized.
    auto addFacet = [&m](const glm::vec3 (&p)[3], const glm::vec2 (&uv)[3], AtlasCell cell) {
        const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        if (glm::length(n) < 1e-9f) return;  // a facet that meets the axis in a point
        const uint32_t base = vertexCount(m);
        for (int v = 0; v < 3; ++v) addVertex(m, p[v], glm::normalize(n), uv[v], cell.at(uv[v]));
        addTriangle(m, base, base + 1, base + 2);
    };
    for (size_t k = 0; k + 1 < rings; ++k) {
        const float v0 = float(k) / float(rings - 1), v1 = float(k + 1) / float(rings - 1);
        for (int i = 0; i < segments; ++i) {
            const float u0 = float(i) / segments, u1 = float(i + 1) / segments;
            // Angle then profile order winds the facet outward (the solid lies towards the axis).
            const glm::vec3 a = point(k, i), b = point(k, i + 1), c = point(k + 1, i + 1), d = point(k + 1, i);
            // The quad is split along a-c. Jitter can bend it out of plane, so each half gets its
            // own normal.
            addFacet({a, b, c}, {glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u1, v1)}, side);
            addFacet({a, c, d}, {glm::vec2(u0, v0), glm::vec2(u1, v1), glm::vec2(u0, v1)}, side);
        }
    }
    for (int end = 0; end < 2 && !ring; ++end) {
        const size_t k = end == 0 ? 0 : rings - 1;
        // An end that already meets the axis is closed by the wall itself.
        if (profile[k].x < kMinSize) continue;
        const glm::vec3 centre(0.0f, profile[k].y, 0.0f);
        auto disc = [&](int i) {
            const float a = float(i) / segments * glm::two_pi<float>();
            return glm::vec2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
        };
        for (int i = 0; i < segments; ++i) {
            // The bottom cap looks down, the top one up.
            if (end == 0) addFacet({centre, point(k, i + 1), point(k, i)}, {glm::vec2(0.5f), disc(i + 1), disc(i)}, caps[end]);
            else addFacet({centre, point(k, i), point(k, i + 1)}, {glm::vec2(0.5f), disc(i), disc(i + 1)}, caps[end]);
        }
    }
    // Clearing the profile makes the second call use the default wall of radius 0.5 and height 1.
    // The test for an empty profile keeps that call from recursing again.
    if (m.indices.empty() && !def.profile.empty()) {  // a profile on the axis alone, or a point
        LatheDef fallback = def;
        fallback.profile.clear();
        return makeLathe(fallback);
    }
    closeSlot(m, 0);
    return m;
}

namespace {

struct RibbonFrame {
    glm::vec3 point, tangent, right, up;
    float distance;  // metres along the path from its start
};

// Computes position, direction, right and up at each kept path point, with at least two frames
// returned. Indices of the kept points are remembered so that banks and ups still match the
// original path after close points are dropped.
std::vector<RibbonFrame> ribbonFrames(const RibbonDef& def) {
    // Points closer than a tenth of a millimetre would give no direction: keep the first of them.
    std::vector<size_t> keep;
    for (size_t i = 0; i < def.path.size(); ++i)
        if (keep.empty() || glm::length(def.path[i] - def.path[keep.back()]) > 1e-4f) keep.push_back(i);
    std::vector<glm::vec3> pts;
    for (size_t i : keep) pts.push_back(def.path[i]);
    if (pts.empty()) pts.push_back(glm::vec3(0.0f));
    // A lone point is extended one metre along -Z, and both ends read the per-point values of
    // entry 0.
    if (pts.size() == 1) {
        keep.assign({0, 0});
        pts.push_back(pts[0] + glm::vec3(0, 0, -1));
    }
    // Looks values up by original index: if point 1 of three was dropped, frame 1 reads entry 2. A
    // list that is too short repeats its last value.
    auto perPoint = [&keep](const auto& values, size_t i, auto fallback) {
        if (values.empty()) return fallback;
        return values[std::min(keep[i], values.size() - 1)];
    };

    std::vector<RibbonFrame> frames(pts.size());
    glm::vec3 lastRight(1, 0, 0);
    float distance = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i) {
        const glm::vec3 ahead = pts[std::min(i + 1, pts.size() - 1)];
        const glm::vec3 behind = pts[i == 0 ? 0 : i - 1];
        // Inner points take the direction from the previous point to the next, which spreads a
        // bend over both segments; the end points use their single neighbour.
        const glm::vec3 t = glm::normalize(ahead - behind);
        glm::vec3 up = perPoint(def.ups, i, def.worldUp);
        glm::vec3 r = glm::cross(t, up);
        if (glm::length(r) < 1e-4f) r = lastRight - t * glm::dot(lastRight, t);  // path along up: carry on
        // Last resort when the previous right is parallel to the path as well: cross with X, or
        // with Z if the path itself runs nearly along X.
        if (glm::length(r) < 1e-4f) r = glm::cross(t, glm::abs(t.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
        r = glm::normalize(r);
        // The given up need not be perpendicular to the path, so it is rebuilt from the other two
        // axes before banking.
        up = glm::cross(r, t);
        const float bank = glm::radians(perPoint(def.bankDegrees, i, 0.0f));
        // A positive bank lowers the right edge, seen along the path; right and up turn together
        // and stay perpendicular.
        r = glm::rotate(r, bank, t);
        up = glm::rotate(up, bank, t);
        if (i > 0) distance += glm::length(pts[i] - pts[i - 1]);
        frames[i] = {pts[i], t, r, up, distance};
        lastRight = r;
    }
    return frames;
}

// Adds a strip of quads between two rails a_i and b_i; faces point along (b - a) x tangent.
template <class Rails>
void addStrip(MeshData& m, const std::vector<RibbonFrame>& frames, Rails rails, AtlasCell cell) {
    // Needs at least one frame; the minimum keeps the division below from being by zero.
    const float length = std::max(frames.back().distance, kMinSize);
    const uint32_t base = vertexCount(m);
    for (const RibbonFrame& f : frames) {
        // Unpacks by position, so the order of the members in Rails matters.
        const auto [a, b, n, vScale] = rails(f);
        // Texture v counts metres times vScale, while the lightmap position is a share of the
        // whole: the end of a 20 m ribbon at 0.1 has v = 2 but along = 1.
        const float v = f.distance * vScale;
        const float along = f.distance / length;
        addVertex(m, a, n, {0, v}, cell.at({along, 0}));
        addVertex(m, b, n, {1, v}, cell.at({along, 1}));
    }
    for (uint32_t i = 0; i + 1 < frames.size(); ++i) {
        const uint32_t a0 = base + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        addTriangle(m, a0, b0, a1);
        addTriangle(m, b0, b1, a1);
    }
}

void addCap(MeshData& m, const RibbonFrame& f, float halfW, float thick, bool atEnd, AtlasCell cell) {
    const glm::vec3 n = atEnd ? f.tangent : -f.tangent;
    // The path runs along the middle of the top surface, so the cap hangs one thickness down from
    // it.
    const glm::vec3 r = f.right * halfW, d = f.up * thick;
    const uint32_t base = vertexCount(m);
    const glm::vec3 corners[4] = {f.point - r - d, f.point + r - d, f.point + r, f.point - r};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) addVertex(m, corners[i], n, uvs[i], cell.at(uvs[i]));
    // (right x up) = -tangent: the corner order faces backwards, so the end cap reverses it.
    if (atEnd) {
        addTriangle(m, base, base + 2, base + 1);
        addTriangle(m, base, base + 3, base + 2);
    } else {
        addTriangle(m, base, base + 1, base + 2);
        addTriangle(m, base, base + 2, base + 3);
    }
}

}  // namespace

// Sweeps a rectangular section along the path and closes three slots: top, then sides with end
// caps, then underside. Each strip has its own vertices, which keeps the long edges sharp. The
// lightmap cells are stacked with gaps of at least 0.02 between them.
MeshData makeRibbon(const RibbonDef& def) {
    const std::vector<RibbonFrame> frames = ribbonFrames(def);
    const float halfW = std::max(def.width, kMinSize) * 0.5f;
    const float thick = std::max(def.thickness, kMinSize);
    const float vScale = def.uvScale;
    struct Rails {
        glm::vec3 a, b, n;
        float vScale;
    };
    MeshData m;
    m.name = "ribbon";

    uint32_t first = 0;
    addStrip(m, frames, [&](const RibbonFrame& f) {
        return Rails{f.point - f.right * halfW, f.point + f.right * halfW, f.up, vScale};
    }, {{0.01f, 0.01f}, {0.98f, 0.44f}});
    closeSlot(m, first);

    // Taken after the top slot is closed, so that the sides start where it ended.
    first = static_cast<uint32_t>(m.indices.size());
    addStrip(m, frames, [&](const RibbonFrame& f) {
        const glm::vec3 e = f.point - f.right * halfW;
        return Rails{e - f.up * thick, e, -f.right, vScale};
    }, {{0.01f, 0.47f}, {0.98f, 0.06f}});
    addStrip(m, frames, [&](const RibbonFrame& f) {
        const glm::vec3 e = f.point + f.right * halfW;
        return Rails{e, e - f.up * thick, f.right, vScale};
    }, {{0.01f, 0.55f}, {0.98f, 0.06f}});
    addCap(m, frames.front(), halfW, thick, false, {{0.01f, 0.63f}, {0.48f, 0.05f}});
    addCap(m, frames.back(), halfW, thick, true, {{0.51f, 0.63f}, {0.48f, 0.05f}});
    closeSlot(m, first);

    first = static_cast<uint32_t>(m.indices.size());
    addStrip(m, frames, [&](const RibbonFrame& f) {
        const glm::vec3 c = f.point - f.up * thick;
        // The rails go from right to left here, the reverse of the top, which turns the faces
        // downward.
        return Rails{c + f.right * halfW, c - f.right * halfW, -f.up, vScale};
    }, {{0.01f, 0.71f}, {0.98f, 0.28f}});
    closeSlot(m, first);
    return m;
}

}  // namespace eng
