#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace {

using namespace Engine;

// Normals come out of the front (clockwise as seen) faces, bounds enclose every vertex, and the
// built-in shapes face outwards.
TEST(MeshTest, NormalsBoundsAndShapes) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}});
    m.SetTriangles({0, 1, 2});
    m.RecalculateNormals();
    // Seen from -z, 0 -> 1 -> 2 runs clockwise: the normal points at the viewer.
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-5f);
    EXPECT_EQ(m.normals()[3], Vector3::up()) << "an unused vertex gets a neutral normal";
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(5, 5, 5));

    for (auto shape : {Mesh::CreateQuad(), Mesh::CreateCube(), Mesh::CreateSphere()}) {
        SCOPED_TRACE(shape->name());
        auto given = shape->normals();
        shape->RecalculateNormals();
        // The sphere's pole vertices sit only in zero-area triangles, so a few are left out.
        size_t agree = 0;
        for (size_t i = 0; i < given.size(); ++i)
            agree += Vector3::Dot(given[i], shape->normals()[i]) > 0.5f ? 1 : 0;
        EXPECT_GE(agree, given.size() * 95 / 100);
    }
    EXPECT_EQ(Mesh::CreateCube()->triangleCount(), 12u);
}

TEST(MeshTest, SubmeshesAndVersions) {
    Mesh m;
    uint64_t v = m.version();
    m.SetTriangles({0, 1, 2}, 2);
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_TRUE(m.GetTriangles(1).empty());
    EXPECT_TRUE(m.GetTriangles(7).empty());
    EXPECT_EQ(m.triangleCount(), 1u);
    EXPECT_GT(m.version(), v);
    m.Clear();
    EXPECT_EQ(m.subMeshCount(), 0);
}

}  // namespace
