/*
 * Generates simple meshes in code and joins them into painted models. Lathe, Flat and Arc push
 * their points through Vertex and then index them through Triangle, which reads the stored normals
 * to choose the winding, so a point must exist before a face uses it. Their meshes carry no
 * colours until a Kit copies a part, paints the copy and appends it to its own mesh. Cached and
 * PaintedMaterial keep their results in the current engine's Caches, so repeated builds share
 * geometry and materials.
 */
#include "scenes/fishing/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace meshkit {

using tl::Color;
using tl::Mat4;
using tl::Mesh;
using tl::Vec2;
using tl::Vec3;

namespace {

// Grows the three arrays together, so the returned index is valid in each of them.
uint32_t Vertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Front faces wind the way the engine's own primitives do: by the side the normals face.
void Triangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = m.positions;
    const auto& n = m.normals;
    Vec3 face = Vec3::Cross(p[b] - p[a], p[c] - p[a]);
    // Lathe relies on this: where a ring has shrunk to a point, one triangle of each quad has two
    // equal corners and is dropped here.
    if (face.sqrMagnitude() < 1e-16f) return;
    // Callers need not order b and c, since a face that looks away from the summed normals is
    // turned round by the swap.
    if (Vec3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

struct Caches {
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
    std::map<int, std::shared_ptr<tl::Material>> materials;
};

}  // namespace

Kit::Kit(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

Kit& Kit::Add(const Mesh& part, const Mat4& m, Color color) {
    // Painting a copy leaves the part as it was, so it can be added again in another colour.
    Mesh painted = part;
    painted.colors.assign(painted.positions.size(), color);
    mesh_->Append(painted, m);
    return *this;
}

Kit& Kit::Add(const Mesh& part, const Mat4& m, const std::function<Color(Vec3)>& paint) {
    Mesh painted = part;
    painted.colors.resize(painted.positions.size());
    // The paint function sees points before `m` is applied: a sphere of radius 0.5 gives -0.5 to
    // 0.5 whatever scale `m` holds.
    for (size_t i = 0; i < painted.positions.size(); ++i) painted.colors[i] = paint(painted.positions[i]);
    mesh_->Append(painted, m);
    return *this;
}

std::shared_ptr<Mesh> Kit::Done() {
    // The kit's own mesh is handed out, not a copy, so a later Add would still change it.
    mesh_->MarkChanged();
    return mesh_;
}

std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profile, int segments) {
    auto mesh = std::make_shared<Mesh>("Lathe");
    segments = std::max(segments, 3);
    const int rows = static_cast<int>(profile.size());
    if (rows < 2) return mesh;
    // Profile normals from the neighbouring points (the outward perpendicular of the local slope).
    std::vector<Vec2> normal2(static_cast<size_t>(rows));
    // An end row stands in for its own missing neighbour. A wall going straight up has the slope
    // (0, 1) and so the normal (1, 0), away from the axis; a profile listed from top to bottom
    // would turn the normals, and the faces with them, inwards.
    for (int j = 0; j < rows; ++j) {
        Vec2 a = profile[static_cast<size_t>(std::max(j - 1, 0))];
        Vec2 b = profile[static_cast<size_t>(std::min(j + 1, rows - 1))];
        Vec2 t = b - a;  // (dr, dy)
        Vec2 n{t.y, -t.x};
        if (n.sqrMagnitude() < 1e-12f) n = {1, 0};
        normal2[static_cast<size_t>(j)] = n.normalized();
    }
    // Each ring has segments + 1 points. The last repeats the first one's position so that u can
    // end at 1.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * tl::kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vec2 pr = profile[static_cast<size_t>(j)];
            Vec2 nr = normal2[static_cast<size_t>(j)];
            Vec3 ring{std::cos(a), 0, std::sin(a)};
            Vec3 n = Vec3{ring.x * nr.x, nr.y, ring.z * nr.x}.normalized();
            // On the axis the points of a ring coincide, so they share one normal: down for the
            // first row, up for a later one.
            if (pr.x < 1e-6f) n = Vec3{0, j == 0 ? -1.0f : 1.0f, 0};
            Vertex(*mesh, {ring.x * pr.x, pr.y, ring.z * pr.x}, n,
                   {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j) / static_cast<float>(rows - 1)});
        }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (segments + 1) + i); };
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i < segments; ++i) {
            Triangle(*mesh, at(i, j), at(i, j + 1), at(i + 1, j));
            Triangle(*mesh, at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
        }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Tube(float length, float r0, float r1, int segments) {
    // The pairs of rows 0.1 mm apart keep the rims sharp: one row of a pair takes its normal
    // mostly from the cap, the other from the wall. `length` must exceed 0.0002.
    return Lathe({{0, 0}, {r0, 0}, {r0, 0.0001f}, {r1, length - 0.0001f}, {r1, length}, {0, length}}, segments);
}

std::shared_ptr<Mesh> Flat(const std::vector<Vec2>& outline) {
    auto mesh = std::make_shared<Mesh>("Flat");
    if (outline.size() < 3) return mesh;
    // This is the mean of the points, so the fan only fits outlines whose edges can all be seen
    // from there.
    Vec2 c{};
    for (Vec2 p : outline) c += p;
    c = c / static_cast<float>(outline.size());
    for (float side : {-1.0f, 1.0f}) {
        Vec3 n{0, 0, side};
        Vec3 off{0, 0, side * 0.0005f};
        uint32_t centre = Vertex(*mesh, Vec3{c.x, c.y, 0} + off, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(mesh->positions.size());
        for (Vec2 p : outline) Vertex(*mesh, Vec3{p.x, p.y, 0} + off, n, {p.x, p.y});
        const uint32_t count = static_cast<uint32_t>(outline.size());
        for (uint32_t i = 0; i < count; ++i) Triangle(*mesh, centre, first + i, first + (i + 1) % count);
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Arc(float radius, float tube, float degrees, int segments, int sides) {
    auto mesh = std::make_shared<Mesh>("Arc");
    segments = std::max(segments, 1);
    sides = std::max(sides, 3);
    const float span = degrees * tl::kDeg2Rad;
    for (int j = 0; j <= segments; ++j) {
        float a = span * static_cast<float>(j) / static_cast<float>(segments);
        Vec3 ring{std::cos(a), std::sin(a), 0};
        for (int i = 0; i <= sides; ++i) {
            float c = 2.0f * tl::kPi * static_cast<float>(i) / static_cast<float>(sides);
            // `n` runs from the tube's centre line to its skin, so it serves as both offset and
            // normal. The two ends stay open.
            Vec3 n = ring * std::cos(c) + Vec3{0, 0, std::sin(c)};
            Vertex(*mesh, ring * radius + n * tube, n, {static_cast<float>(i) / static_cast<float>(sides), 0});
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (sides + 1) + i); };
    for (int j = 0; j < segments; ++j)
        for (int i = 0; i < sides; ++i) {
            Triangle(*mesh, at(i, j), at(i, j + 1), at(i + 1, j));
            Triangle(*mesh, at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
        }
    mesh->MarkChanged();
    return mesh;
}

Mat4 At(Vec3 position, Vec3 euler, Vec3 scale) { return Mat4::TRS(position, tl::Quat::Euler(euler), scale); }

Mat4 Between(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    // The scale stays one, so the part must already be as long as the gap it is to fill.
    return Mat4::TRS(from, tl::Quat::FromToRotation(Vec3::up(), d.normalized()), Vec3::one());
}

std::shared_ptr<tl::Material> PaintedMaterial(float specular, bool doubleSided) {
    auto& cache = tl::Engine::Current().Global<Caches>().materials;
    // A specular of 0.1 gives key 20, or 21 when double-sided. Values that truncate to the same
    // hundredth share one material.
    int key = static_cast<int>(specular * 100.0f) * 2 + (doubleSided ? 1 : 0);
    auto& m = cache[key];
    if (!m) {
        m = std::make_shared<tl::Material>();
        m->name = "Painted";
        m->vertexColors = true;
        m->specular = specular;
        m->doubleSided = doubleSided;
    }
    return m;
}

std::shared_ptr<Mesh> Cached(const std::string& name, const std::function<std::shared_ptr<Mesh>()>& make) {
    auto& cache = tl::Engine::Current().Global<Caches>().meshes;
    // The name alone is the key, so `make` is not run for a name already held. A std::map keeps
    // its entries in place, so the reference survives if `make` caches other meshes.
    auto& m = cache[name];
    if (!m) {
        m = make();
        m->name = name;
    }
    return m;
}

}  // namespace meshkit
