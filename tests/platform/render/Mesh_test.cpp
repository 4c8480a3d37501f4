#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

namespace hideout::test {
namespace {

// The renderer lights flat-faced meshes per corner, which is exact only if no triangle
// bends its normal: a round mesh wrongly called flat would lose its smooth shading.
TEST(RenderMesh, OnlyMeshesWhoseTrianglesEachHaveOneNormalHaveFlatFaces) {
    const struct {
        PrimitiveType type;
        bool flat;
    } cases[] = {
        {PrimitiveType::Box, true},      {PrimitiveType::Plane, true},
        {PrimitiveType::Quad, true},     {PrimitiveType::Sphere, false},
        {PrimitiveType::Capsule, false}, {PrimitiveType::Cylinder, false},
        {PrimitiveType::Cone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        for (MeshDetail detail : {MeshDetail::Normal, MeshDetail::Low}) {
            EXPECT_EQ(Mesh::Primitive(c.type, detail)->flatFaces(), c.flat);
        }
    }

    const Vector3 up(0, 1, 0);
    const Vector3 tilted = glm::normalize(Vector3(0.2f, 1, 0));
    // Two triangles sharing an edge: flat as long as each keeps to one normal.
    std::vector<MeshVertex> corners = {{{0, 0, 0}, up, {}},     {{1, 0, 0}, up, {}},
                                       {{0, 0, 1}, up, {}},     {{1, 0, 0}, tilted, {}},
                                       {{1, 0, 1}, tilted, {}}, {{0, 0, 1}, tilted, {}}};
    EXPECT_TRUE(Mesh(corners, {0, 2, 1, 3, 5, 4}).flatFaces());
    // The second triangle borrows a corner of the first, so its normal bends across it.
    EXPECT_FALSE(Mesh(corners, {0, 2, 1, 1, 5, 4}).flatFaces());
}

}  // namespace
}  // namespace hideout::test
