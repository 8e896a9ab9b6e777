/*
 * Gives physics tests a world of their own and short helpers that put colliders, bodies and
 * terrain into it. A test builds its scene with the static helpers, adjusts the returned objects,
 * then advances time through Steps() or the world itself before checking results, with
 * ExpectNear() for vectors.
 */
#pragma once
// Small builders for physics scenes: one fixed step per frame, so frame counts are step counts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/support/TestWorld.h"

namespace tl::testing {

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : world(12345u, 0.02f) {}

    // The position is in world space even when a parent is given, and size is the full edge
    // length: a 2 m box at z = 10 has its near face at z = 9.
    static GameObject* Box(const std::string& name, Vec3 position, Vec3 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static GameObject* Ball(const std::string& name, Vec3 position, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    static Rigidbody* Body(GameObject* go, float mass = 1.0f) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    // A flat or sloping terrain: heights[z][x] as fractions of size.y.
    static GameObject* Terrain(const std::string& name, Vec3 corner, Vec3 size, int resolution,
                               const std::function<float(int, int)>& height) {
        auto data = std::make_shared<TerrainData>();
        data->resolution = resolution;
        data->size = size;
        data->heights.resize(static_cast<size_t>(resolution * resolution));
        // Rows run along z and x varies fastest. A height of 0.5 with size.y = 2 and corner.y = -1
        // puts the surface at y = 0.
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x) data->heights[static_cast<size_t>(z * resolution + x)] = height(x, z);
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(corner);
        go->AddComponent<TerrainCollider>()->SetTerrainData(data);
        return go;
    }

    void Steps(int n) { world.Step(n); }

    TestWorld world;
};

// The tolerance applies to each axis, not to the distance between the points. Failures are
// reported at the lines below, so `what` is what tells the callers apart.
inline void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace tl::testing
