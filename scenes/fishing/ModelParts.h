#pragma once
// Small helpers shared by the procedural model builders of the fishing scenes.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace tl {
class GameObject;
class MeshRenderer;
class Mesh;
struct Material;
}  // namespace tl

// A child object drawing `mesh` (vertex colours unless another material is given).
tl::GameObject* ModelPart(tl::GameObject& parent, const std::string& name, const std::shared_ptr<tl::Mesh>& mesh,
                          tl::Vec3 position = {}, tl::Vec3 euler = {},
                          const std::shared_ptr<tl::Material>& material = nullptr);
// An empty child (attach points, pivots).
tl::GameObject* ModelPoint(tl::GameObject& parent, const std::string& name, tl::Vec3 position = {}, tl::Vec3 euler = {});
// A box collider on the object, sized to a local box (disabled: the equipment switches it on and off).
void ModelBox(tl::GameObject& object, tl::Vec3 size, tl::Vec3 center = {});

// A hand, fingers curled around a grip along +Z (left or right), about 10 cm long.
std::shared_ptr<tl::Mesh> HandMesh(bool left, tl::Color skin, tl::Color sleeve);
