/*
 * Supplies the steps the model builders repeat: hanging a drawn or empty child under a parent,
 * adding a box collider, and making a hand. Positions and angles are local to the parent, so a
 * part follows whatever its parent does. The hand is joined into one mesh and cached by name.
 */
#include "scenes/fishing/ModelParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "scenes/fishing/MeshKit.h"

using namespace tl;

GameObject* ModelPart(GameObject& parent, const std::string& name, const std::shared_ptr<Mesh>& mesh, Vec3 position,
                      Vec3 euler, const std::shared_ptr<Material>& material) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    // Without a material the part gets the shared painted one, so changing that material would
    // show on other parts too.
    go->AddComponent<MeshRenderer>(mesh, material ? material : meshkit::PaintedMaterial());
    return go;
}

GameObject* ModelPoint(GameObject& parent, const std::string& name, Vec3 position, Vec3 euler) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

void ModelBox(GameObject& object, Vec3 size, Vec3 center) {
    auto* box = object.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
}

std::shared_ptr<Mesh> HandMesh(bool left, Color skin, Color sleeve) {
    const std::string name = std::string(left ? "HandL" : "HandR") + std::to_string(static_cast<int>(skin.r * 255));
    return meshkit::Cached(name, [=] {
        // Offsets along x and turns about z are multiplied by this, which mirrors the right hand
        // into the left.
        const float side = left ? -1.0f : 1.0f;
        meshkit::Kit kit(name);
        // The sphere is one unit across, so the scale given to it below is the palm's size in
        // metres.
        auto palm = Primitives::Sphere(0.5f, 10, 8);
        auto finger = Primitives::Capsule(0.5f, 1.0f, 8, 3);
        // Palm and back of the hand wrapped round the grip (the grip runs along +Z through the origin).
        kit.Add(*palm, meshkit::At({side * 0.028f, -0.005f, 0}, {}, {0.05f, 0.075f, 0.095f}), skin);
        for (int i = 0; i < 4; ++i) {
            // The fingers sit 2 cm apart along the grip, at z = 0.03, 0.01, -0.01 and -0.03.
            const float z = 0.03f - 0.02f * static_cast<float>(i);
            kit.Add(*finger, meshkit::At({side * -0.004f, 0.028f, z}, {0, 0, side * 70.0f}, {0.017f, 0.05f, 0.017f}), skin);
        }
        kit.Add(*finger, meshkit::At({side * 0.0f, -0.03f, 0.04f}, {60, 0, side * -30.0f}, {0.019f, 0.05f, 0.019f}), skin);
        auto cuff = meshkit::Tube(0.14f, 0.036f, 0.04f, 10);
        // The -90 degree turn points the tube's +Y to -Z, so the sleeve runs back from z = -0.05
        // to -0.19.
        kit.Add(*cuff, meshkit::At({side * 0.03f, -0.01f, -0.05f}, {-90, 0, 0}), sleeve);
        return kit.Done();
    });
}
