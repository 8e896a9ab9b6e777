#pragma once
// Small tools for the procedural models of the fishing scenes: lathed bodies, tapered tubes, flat
// double-sided fins, and a kit that joins coloured parts into one vertex-coloured mesh (one draw each).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace tl {
struct Material;
}

namespace meshkit {

// Joins parts, each moved by a matrix and painted with a colour (or a colour per part-local point).
class Kit {
public:
    explicit Kit(std::string name);
    Kit& Add(const tl::Mesh& part, const tl::Mat4& m, tl::Color color);
    Kit& Add(const tl::Mesh& part, const tl::Mat4& m, const std::function<tl::Color(tl::Vec3 local)>& paint);
    std::shared_ptr<tl::Mesh> Done();

private:
    std::shared_ptr<tl::Mesh> mesh_;
};

// A surface of revolution about +Y: `profile` is (radius, y) from bottom to top; an end with radius 0
// closes to a point. Normals are smooth.
std::shared_ptr<tl::Mesh> Lathe(const std::vector<tl::Vec2>& profile, int segments);
// A tapered tube along +Y from 0 to `length`, closed at both ends.
std::shared_ptr<tl::Mesh> Tube(float length, float radiusStart, float radiusEnd, int segments);
// A flat shape in the XY plane (a fan around the outline's centre), visible from both sides.
std::shared_ptr<tl::Mesh> Flat(const std::vector<tl::Vec2>& outline);
// An arc of a tube: `degrees` of a circle of `radius` in the XY plane starting on +X, tube `tube` thick.
std::shared_ptr<tl::Mesh> Arc(float radius, float tube, float degrees, int segments, int sides);

// Placement helpers.
tl::Mat4 At(tl::Vec3 position, tl::Vec3 euler = {}, tl::Vec3 scale = tl::Vec3::one());
tl::Mat4 Between(tl::Vec3 from, tl::Vec3 to);  // +Y of a part to the direction from -> to, origin at `from`

// One shared vertex-coloured material of the given finish, per engine.
std::shared_ptr<tl::Material> PaintedMaterial(float specular = 0.1f, bool doubleSided = false);

// Meshes made once per engine by name (the models are built from these on every instantiation).
std::shared_ptr<tl::Mesh> Cached(const std::string& name, const std::function<std::shared_ptr<tl::Mesh>()>& make);

}  // namespace meshkit
