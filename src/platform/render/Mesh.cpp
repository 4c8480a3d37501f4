/*
 * Generates the primitive shapes and gives every mesh its id, bounds and flatness flag. Each Make
 * function fills a Builder, which collects vertices and indices and settles the winding, then
 * moves both vectors into a Mesh, whose constructor derives the rest. Mesh::Primitive runs the
 * generators once and keeps the results in static sets that callers share. Triangles refer to
 * positions in the Builder's vertex list, so their vertices must be added first.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>

#include "platform/core/Math.h"

namespace hideout {

namespace {

// Round shapes are smooth-shaded but kept coarse: the low-poly look, and few vertices, which
// is what a software renderer pays most for. Small parts (eyes, hands) use the low detail.
struct Detail {
    // Cuts around the vertical axis.
    int segments;
    // Bands from pole to pole; only RoundBody uses them.
    int rings;
};
// A sphere takes (16 + 1) * (10 + 1) = 187 vertices at this detail and 11 * 7 = 77 at the low one.
constexpr Detail kNormal{16, 10};
constexpr Detail kLow{10, 6};

// Atomic, so meshes built on different threads still get distinct ids.
std::atomic<uint64_t> g_nextMeshId{1};

class Builder {
public:
    explicit Builder(Detail detail = kNormal) : _segments(detail.segments), _rings(detail.rings) {}

    // Returns the new vertex's index for Triangle and Quad. The normal may have any length but
    // zero, which cannot be normalized.
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Winds the triangle around the outward direction its corners' normals agree on, so no
    // generator below has to get the order right by hand.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // The cross product points to the side from which a, b, c runs counter-clockwise. If it
        // opposes the summed normals, swapping two corners turns it round. A triangle without area
        // gives 0 and keeps its order.
        const Vector3 face = glm::cross(vertices[b].position - vertices[a].position,
                                        vertices[c].position - vertices[a].position);
        if (glm::dot(face, vertices[a].normal + vertices[b].normal + vertices[c].normal) < 0.0f) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must follow the outline, in either direction, because the split runs along the
    // diagonal from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat disc facing `normal` (up or down) at height y.
    void Cap(float y, float radius, float normalY) {
        const Vector3 n(0.0f, normalY, 0.0f);
        const uint32_t centre = Vertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        uint32_t previous = 0;
        // The first rim point is repeated at i == _segments to close the disc, so 16 segments give
        // 18 vertices and 16 triangles. At i == 0 there is no previous rim point to join to.
        for (int i = 0; i <= _segments; ++i) {
            const float a = 2.0f * Math::PI * i / _segments;
            const uint32_t v = Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n,
                                      {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            if (i > 0) Triangle(centre, previous, v);
            previous = v;
        }
    }
    // A lat-long sphere of radius r whose upper half is lifted by `stretch` and lower half
    // lowered by it: a sphere at 0, a capsule otherwise.
    void RoundBody(float r, float stretch) {
        // An even count puts a ring exactly on the equator, where the two halves part; 5 would
        // become 6.
        const int rings = _rings + (_rings % 2);
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (int ring = 0; ring <= rings; ++ring) {
            const float phi = Math::PI * ring / rings;  // 0 at the top
            const float y = std::cos(phi);
            const float s = std::sin(phi);
            const float shift = ring <= rings / 2 ? stretch : -stretch;
            // The extra last column repeats the first position with u = 1. Without it, the final
            // strip would run back from near 1 to 0 and squeeze the whole texture into one
            // segment.
            for (int seg = 0; seg <= _segments; ++seg) {
                const float theta = 2.0f * Math::PI * seg / _segments;
                const Vector3 n(std::cos(theta) * s, y, std::sin(theta) * s);
                Vertex(
                    n * r + Vector3(0.0f, shift, 0.0f), n,
                    {static_cast<float>(seg) / _segments, 1.0f - static_cast<float>(ring) / rings});
            }
            // The equator ring is doubled for a capsule: one copy for each half.
            if (stretch > 0.0f && ring == rings / 2) {
                for (int seg = 0; seg <= _segments; ++seg) {
                    const float theta = 2.0f * Math::PI * seg / _segments;
                    const Vector3 n(std::cos(theta), 0.0f, std::sin(theta));
                    Vertex(n * r + Vector3(0.0f, -stretch, 0.0f), n,
                           {static_cast<float>(seg) / _segments, 0.5f});
                }
            }
        }
        // The doubled equator adds one row: the straight wall between the halves. With 10 rings a
        // capsule has 11 rows, and row 5 is that wall.
        const int rows = rings + (stretch > 0.0f ? 1 : 0);
        const uint32_t stride = _segments + 1;
        for (int row = 0; row < rows; ++row) {
            for (int seg = 0; seg < _segments; ++seg) {
                const uint32_t a = base + row * stride + seg;
                const uint32_t b = a + 1;
                const uint32_t c = a + stride + 1;
                const uint32_t d = a + stride;
                // Rings at the poles collapse to a point: skip their empty triangles.
                if (row == 0) {
                    Triangle(a, c, d);
                } else if (row == rows - 1) {
                    Triangle(a, b, c);
                } else {
                    Quad(a, b, c, d);
                }
            }
        }
    }

    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

private:
    const int _segments;
    const int _rings;
};

std::shared_ptr<const Mesh> MakeBox() {
    Builder b;
    const std::array<Vector3, 6> normals = {Vector3(1, 0, 0), Vector3(-1, 0, 0),
                                            Vector3(0, 1, 0), Vector3(0, -1, 0),
                                            Vector3(0, 0, 1), Vector3(0, 0, -1)};
    for (const Vector3& n : normals) {
        // The up and down faces need a fixed u, since crossing the y axis with a parallel normal
        // gives zero and would collapse the face to a point.
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : glm::cross(Vector3(0, 1, 0), n);
        const Vector3 v = glm::cross(n, u);
        const Vector3 c = n * 0.5f;
        // Each face owns its four corners, 24 vertices in all, because a shared corner could hold
        // only one normal and the edges would not shade sharply.
        const uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return std::make_shared<const Mesh>(std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<const Mesh> MakeCylinder(Detail d) {
    Builder b(d);
    const int segments = d.segments;
    const float r = 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Math::PI * i / segments;
        const float a1 = 2.0f * Math::PI * (i + 1) / segments;
        const Vector3 n0(std::cos(a0), 0, std::sin(a0));
        const Vector3 n1(std::cos(a1), 0, std::sin(a1));
        const float u0 = static_cast<float>(i) / segments;
        const float u1 = static_cast<float>(i + 1) / segments;
        // The compiler may evaluate these Vertex calls in any order. Vertex numbers can differ,
        // but each argument still gets the index of its own corner, so the shape is the same.
        b.Quad(b.Vertex(n0 * r + Vector3(0, -1, 0), n0, {u0, 0}),
               b.Vertex(n1 * r + Vector3(0, -1, 0), n1, {u1, 0}),
               b.Vertex(n1 * r + Vector3(0, 1, 0), n1, {u1, 1}),
               b.Vertex(n0 * r + Vector3(0, 1, 0), n0, {u0, 1}));
    }
    // The caps add their own rim vertices rather than reusing the wall's, whose normals point
    // sideways.
    b.Cap(1.0f, r, 1.0f);
    b.Cap(-1.0f, r, -1.0f);
    return std::make_shared<const Mesh>(std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<const Mesh> MakeCone(Detail d) {
    Builder b(d);
    const int segments = d.segments;
    const float r = 0.5f;
    const float h = 1.0f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Math::PI * i / segments;
        const float a1 = 2.0f * Math::PI * (i + 1) / segments;
        const float am = 0.5f * (a0 + a1);
        // Perpendicular to the sloping side: the slope runs (-r, h) outwards and up, the normal
        // (h, r), and their product is -r * h + h * r = 0. Vertex brings it to unit length.
        auto slant = [&](float a) { return Vector3(std::cos(a) * h, r, std::sin(a) * h); };
        // The tip is a separate vertex in every segment, with the normal of the segment's middle
        // angle, as no single normal suits all sides.
        b.Triangle(b.Vertex({std::cos(a0) * r, -0.5f, std::sin(a0) * r}, slant(a0), {0, 0}),
                   b.Vertex({std::cos(a1) * r, -0.5f, std::sin(a1) * r}, slant(a1), {1, 0}),
                   b.Vertex({0, 0.5f, 0}, slant(am), {0.5f, 1}));
    }
    b.Cap(-0.5f, r, -1.0f);
    return std::make_shared<const Mesh>(std::move(b.vertices), std::move(b.indices));
}

// Radius 0.5 with a stretch of 0.5 puts the poles at y = 1 and y = -1, which makes the capsule; 0
// makes the sphere.
std::shared_ptr<const Mesh> MakeRound(float stretch, Detail d) {
    Builder b(d);
    b.RoundBody(0.5f, stretch);
    return std::make_shared<const Mesh>(std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<const Mesh> MakeFlat(bool plane) {
    Builder b;
    const float h = plane ? 5.0f : 0.5f;
    if (plane) {
        const Vector3 n(0, 1, 0);
        b.Quad(b.Vertex({-h, 0, -h}, n, {0, 0}), b.Vertex({h, 0, -h}, n, {1, 0}),
               b.Vertex({h, 0, h}, n, {1, 1}), b.Vertex({-h, 0, h}, n, {0, 1}));
    } else {
        const Vector3 n(0, 0, -1);
        b.Quad(b.Vertex({-h, -h, 0}, n, {0, 0}), b.Vertex({h, -h, 0}, n, {1, 0}),
               b.Vertex({h, h, 0}, n, {1, 1}), b.Vertex({-h, h, 0}, n, {0, 1}));
    }
    return std::make_shared<const Mesh>(std::move(b.vertices), std::move(b.indices));
}

}  // namespace

// Every index must be below the vertex count, as the loops here and later users read vertices
// through it unchecked.
Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)), _id(g_nextMeshId++) {
    // Without vertices the bounds stay at zero and flatFaces stays false.
    if (_vertices.empty()) return;
    _boundsMin = _boundsMax = _vertices.front().position;
    for (const MeshVertex& v : _vertices) {
        _boundsMin = glm::min(_boundsMin, v.position);
        _boundsMax = glm::max(_boundsMax, v.position);
    }
    _flatFaces = true;
    // Stops at the first triangle whose normals differ. Exact comparison works for the flat shapes
    // because each face passes the same normal to all its corners.
    for (size_t i = 0; i + 2 < _indices.size() && _flatFaces; i += 3) {
        const Vector3& n = _vertices[_indices[i]].normal;
        _flatFaces =
            _vertices[_indices[i + 1]].normal == n && _vertices[_indices[i + 2]].normal == n;
    }
}

const std::shared_ptr<const Mesh>& Mesh::Primitive(PrimitiveType type, MeshDetail detail) {
    using Set = std::array<std::shared_ptr<const Mesh>, 7>;
    auto make = [](Detail d) {
        // Flat shapes have nothing to simplify: both sets share them.
        static const auto box = MakeBox();
        static const auto plane = MakeFlat(true);
        static const auto quad = MakeFlat(false);
        // The order must match PrimitiveType, whose value is the index into the set.
        return Set{box, MakeCylinder(d), MakeRound(0.5f, d), MakeRound(0.0f, d), MakeCone(d), plane,
                   quad};
    };
    // The first request for any shape builds both detail sets; static initialization makes this
    // happen once even with several threads calling.
    static const Set normal = make(kNormal);
    static const Set low = make(kLow);
    // Both operands are static sets, so the returned reference points into one of them and not
    // into a temporary copy.
    return (detail == MeshDetail::Low ? low : normal)[static_cast<size_t>(type)];
}

}  // namespace hideout
