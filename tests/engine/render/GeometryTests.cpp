// Procedural meshes, bounds and frustums: the shapes every model and the culling are built on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace tl;

namespace {

// Volume enclosed by a closed mesh; positive when its triangles wind clockwise seen from outside.
double SignedVolume(const Mesh& m) {
    double v = 0;
    // Written as i + 2 < size so that an empty or incomplete index list ends the loop; size() - 2
    // would wrap around for an empty one.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        // Six times the signed volume of the tetrahedron between the origin and the triangle. What
        // lies outside the mesh is added by some triangles and taken away by others, so the sum
        // holds wherever the origin is.
        v += Vec3::Dot(a, Vec3::Cross(b, c));
    }
    return v / 6.0;
}

// The mesh is built by a function, so that it is made inside the test and not while the cases are
// registered. The name becomes part of the test's name, so it must be unique and contain only
// letters, digits or underscores.
struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    double volume;  // expected enclosed volume; 0 for open shapes
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, AreWellFormedAndWindClockwiseOutwards) {
    auto mesh = GetParam().make();
    // These are ASSERTs because the loops below index through the arrays: a wrong size or index
    // has to end the test before it reads out of bounds.
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->positions.size());
    for (const Vec3& n : mesh->normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-3f);
    // Each triangle's winding agrees with the normals of its corners.
    int disagreeing = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        Vec3 face = Vec3::Cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
        // Only the sign matters, so the cross product is not normalised. A triangle without area
        // gives 0 and counts as disagreeing too, so shapes may not contain collapsed triangles,
        // for instance at a pole.
        if (Vec3::Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]) <= 0) ++disagreeing;
    }
    EXPECT_EQ(disagreeing, 0);
    if (GetParam().volume > 0) {
        // Flat facets enclose a little less than the curved shape: a 64-sided prism inscribed in a
        // cylinder loses about 0.16%. The 4% leaves room for that, while inverted winding gives a
        // negative volume and fails.
        EXPECT_NEAR(SignedVolume(*mesh), GetParam().volume, GetParam().volume * 0.04);
    }
}

// The volumes come from the exact formulas. The capsule's height of 3 includes its caps, so it is
// a cylinder of height 2 plus a sphere of radius 0.5, about 2.09; the torus is 2 * pi^2 * R * r^2,
// about 1.23.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    ::testing::Values(
        ShapeCase{"Box", [] { return Primitives::Box({2, 3, 4}); }, 24.0},
        ShapeCase{"Sphere", [] { return Primitives::Sphere(1.0f, 48, 32); }, 4.0 / 3.0 * kPi},
        ShapeCase{"Cylinder", [] { return Primitives::Cylinder(0.5f, 2.0f, 64); }, kPi * 0.25 * 2.0},
        ShapeCase{"Cone", [] { return Primitives::Cone(1.0f, 3.0f, 64); }, kPi / 3.0 * 3.0},
        ShapeCase{"Capsule", [] { return Primitives::Capsule(0.5f, 3.0f, 48, 16); }, kPi * 0.25 * 2.0 + 4.0 / 3.0 * kPi * 0.125},
        ShapeCase{"Torus", [] { return Primitives::Torus(1.0f, 0.25f, 64, 32); }, 2.0 * kPi * kPi * 1.0 * 0.0625},
        ShapeCase{"Plane", [] { return Primitives::Plane({4, 2}, 4, 2); }, 0.0},
        ShapeCase{"Quad", [] { return Primitives::Quad({1, 1}); }, 0.0}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return shape.param.name; });

TEST(Primitives, BoundsAndFacingsMatchTheirDescription) {
    auto box = Primitives::Box({2, 3, 4});
    EXPECT_EQ(box->bounds().center, Vec3::zero());
    EXPECT_EQ(box->bounds().size(), Vec3(2, 3, 4));
    auto cone = Primitives::Cone(1.0f, 2.0f);
    // The cone stands on y = 0, while the box is centred on the origin.
    EXPECT_NEAR(cone->bounds().min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(cone->bounds().max().y, 2.0f, 1e-5f);
    auto plane = Primitives::Plane({10, 10}, 3, 3);
    // 3 by 3 cells share their corners, which gives 4 by 4 vertices.
    EXPECT_EQ(plane->positions.size(), 16u);
    for (const Vec3& n : plane->normals) EXPECT_EQ(n, Vec3::up());
    auto quad = Primitives::Quad();
    for (const Vec3& n : quad->normals) EXPECT_EQ(n, Vec3(0, 0, -1));  // faces a default camera
}

TEST(Primitives, HeightfieldFollowsTheHeightsAndRefusesShortInput) {
    std::vector<float> h = {0, 1, 2, 3, 4, 5};  // 3 along X, 2 rows along Z
    auto mesh = Primitives::Heightfield(h, 3, 2, {4, 2});
    ASSERT_EQ(mesh->positions.size(), 6u);
    // Vertex 5 is column 2 of row 1. The 4 by 2 ground has two cells along X and one along Z, each
    // 2 units wide, so it lies at x = 4, z = 2 with its height of 5.
    EXPECT_EQ(mesh->positions[5], Vec3(4, 5, 2));
    EXPECT_EQ(mesh->positions[1], Vec3(2, 1, 0));
    EXPECT_EQ(mesh->triangleCount(), 4);
    // Heights rise along +X and +Z: normals lean back towards -X and -Z.
    EXPECT_LT(mesh->normals[4].x, 0);
    EXPECT_LT(mesh->normals[4].z, 0);
    // A 3 by 3 grid needs 9 heights and gets 6. The result is an empty mesh, not null, so callers
    // can use it without a check.
    EXPECT_TRUE(Primitives::Heightfield(h, 3, 3, {4, 4})->indices.empty());
}

TEST(Mesh, AppendMovesPartsAndKeepsOptionalArraysAligned) {
    Mesh compound;
    auto box = Primitives::Box();
    // The part now has no colours. Once the second one brings red, the first must have been filled
    // with white, or the red entries would line up with its vertices.
    box->colors.clear();
    Color red = Color::red();
    compound.Append(*box, Mat4::Translate({10, 0, 0}));
    compound.Append(*box, Mat4::TRS({0, 5, 0}, Quat::Euler(0, 90, 0), Vec3::one()), &red);
    ASSERT_EQ(compound.positions.size(), 48u);
    EXPECT_EQ(compound.colors.size(), 48u);
    EXPECT_EQ(compound.colors[0], Color::white());
    EXPECT_EQ(compound.colors[24], Color::red());
    // A box has 24 vertices, four for each face, and 36 indices. The second part's indices start
    // at 36 and must be shifted by the 24 vertices before them.
    EXPECT_EQ(compound.indices[36], 24u + box->indices[0]);
    // The lowest x comes from the turned copy at 0 and the highest from the one moved to 10, each
    // half a unit wide either way.
    EXPECT_NEAR(compound.bounds().min().x, -0.5f, 1e-5f);
    EXPECT_NEAR(compound.bounds().max().x, 10.5f, 1e-5f);
    // The rotated copy's +X face normal now points along -Z (a yaw of 90 degrees turns +Z to +X).
    bool foundTurned = false;
    for (size_t i = 24; i < 48; ++i)
        if (Vec3::Distance(compound.normals[i], {0, 0, -1}) < 1e-4f) foundTurned = true;
    EXPECT_TRUE(foundTurned);
}

TEST(Mesh, VersionChangesOnlyWhenMarked) {
    Mesh m;
    uint64_t v = m.version();
    m.positions.push_back({1, 2, 3});
    EXPECT_EQ(m.version(), v);
    // Writing to the arrays does not raise the version by itself, so code that edits them must
    // call this afterwards.
    m.MarkChanged();
    EXPECT_GT(m.version(), v);
    EXPECT_EQ(m.bounds().center, Vec3(1, 2, 3));
    Mesh copy = m;
    // A copy does not share the original's GPU objects and starts with none.
    EXPECT_EQ(copy.gpu().vao, 0u);
    EXPECT_EQ(copy.positions, m.positions);
}

TEST(Bounds, TransformedBoxCoversTheRotatedCorners) {
    // Bounds takes the full size, while extents are half of it: 1 on each axis here.
    Bounds unit(Vec3::zero(), {2, 2, 2});
    Bounds turned = unit.Transformed(Mat4::TRS({5, 0, 0}, Quat::Euler(0, 45, 0), {1, 1, 1}));
    EXPECT_NEAR(turned.center.x, 5.0f, 1e-5f);
    // The corner at (1, 1) turns onto the X axis at a distance of sqrt(2), so the new box grows in
    // X and Z while its height along the rotation axis stays.
    EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(turned.extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(turned.extents.z, std::sqrt(2.0f), 1e-4f);
    Bounds scaled = unit.Transformed(Mat4::Scale({3, 1, 0.5f}));
    EXPECT_NEAR(scaled.extents.x, 3.0f, 1e-5f);
    EXPECT_NEAR(scaled.extents.z, 0.5f, 1e-5f);
}

TEST(Frustum, KeepsWhatTheCameraCanSee) {
    // A camera at the origin looking down +Z, 60 degrees, near 0.5, far 100.
    Mat4 vp = Mat4::Perspective(60, 16.0f / 9.0f, 0.5f, 100.0f);
    Frustum f = Frustum::FromMatrix(vp);
    struct Case {
        Vec3 center;
        float size;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, 1, true},      // straight ahead
        {{0, 0, -10}, 1, false},    // behind
        {{0, 0, 150}, 1, false},    // beyond the far plane
        {{0, 0, 100.2f}, 1, true},  // straddles the far plane
        {{40, 0, 10}, 1, false},    // far off to the right
        {{9, 0, 10}, 4, true},      // crosses the right edge
        {{0, 0, 0.1f}, 0.1f, false},  // in front of the near plane
    };
    // At depth 10 the view reaches 10 * tan(30) * 16/9 = 10.3 units to the side. The box at x = 9
    // with size 4 spans 7 to 11 and so crosses the edge, while the one at 40 is well clear.
    for (const Case& c : cases) {
        EXPECT_EQ(f.Intersects(Bounds(c.center, Vec3(c.size, c.size, c.size))), c.visible)
            << c.center.x << "," << c.center.y << "," << c.center.z;
        // The sphere fits inside the box, and the cases are chosen so that both tests give the
        // same answer.
        EXPECT_EQ(f.IntersectsSphere(c.center, c.size * 0.5f), c.visible);
    }
}

}  // namespace
