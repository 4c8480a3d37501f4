#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace hideout {

/// The shapes every level is built from, in the sizes primitives customarily have, so a scale
/// in level data means what a level designer expects it to.
enum class PrimitiveType {
    Box,       ///< 1 x 1 x 1, centred
    Cylinder,  ///< radius 0.5, from y = -1 to 1
    Capsule,   ///< radius 0.5, from y = -1 to 1 including the round ends
    Sphere,    ///< radius 0.5
    Cone,      ///< base of radius 0.5 at y = -0.5, tip at y = 0.5
    Plane,     ///< 10 x 10 on the xz plane, facing up
    Quad,      ///< 1 x 1 on the xy plane, facing -z (towards a camera looking along +z)
};

/// How finely round primitives are cut. Both are coarse on purpose (the low-poly look); the
/// low one is for small parts such as eyes and hands.
enum class MeshDetail { Normal, Low };

/// One corner of a mesh.
struct MeshVertex {
    Vector3 position{0.0f};
    /// Unit length, pointing out of the surface.
    Vector3 normal{0.0f, 1.0f, 0.0f};
    /// 0..1 across a face.
    Vector2 uv{0.0f};
};

/// Triangles with normals and texture coordinates, immutable once made, so the renderer
/// uploads each mesh once and keeps it while any renderer holds it. Triangles wind
/// counter-clockwise around their outward normal (by the right-hand rule of the plain cross
/// product).
class Mesh {
public:
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    /// The shared mesh of a primitive, built on first request.
    static const std::shared_ptr<const Mesh>& Primitive(PrimitiveType type,
                                                        MeshDetail detail = MeshDetail::Normal);

    const std::vector<MeshVertex>& vertices() const { return _vertices; }
    /// Three per triangle.
    const std::vector<uint32_t>& indices() const { return _indices; }
    /// Unique per mesh made in this process; the renderer keys its uploads on it.
    uint64_t id() const { return _id; }
    /// Corners of the box around every vertex.
    const Vector3& boundsMin() const { return _boundsMin; }
    const Vector3& boundsMax() const { return _boundsMax; }
    /// Whether every triangle's three corners share one normal: its light is the same all
    /// over the triangle, so the renderer may work it out per corner instead of per pixel.
    bool flatFaces() const { return _flatFaces; }

private:
    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    uint64_t _id;
    Vector3 _boundsMin{0.0f};
    Vector3 _boundsMax{0.0f};
    bool _flatFaces = false;
};

}  // namespace hideout
