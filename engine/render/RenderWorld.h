#pragma once
// Everything that can be drawn, registered by the components while they are active and enabled
// (an engine global), so the renderer never walks the object tree.

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"

namespace tl {

class GameObject;
class Mesh;
struct Material;

class Camera;
class Light;
class MeshRenderer;
class Terrain;
class Skybox;
class WaterSurface;
class ParticleSystem;
class LineRenderer;
class Outline;

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model;
};

// A component that hands the renderer meshes of its own (3D text, generated geometry), drawn like a
// MeshRenderer's. Register in OnEnable / unregister in OnDisable through RenderWorld::meshSources.
class MeshSource {
public:
    virtual ~MeshSource() = default;
    // Appends this frame's meshes; they must stay alive until the frame is drawn.
    virtual void CollectMeshes(std::vector<MeshDraw>& out) = 0;
    virtual const GameObject* meshOwner() const = 0;  // its layer decides which cameras see it
};

struct RenderWorld {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<Terrain*> terrains;  // the last one enabled is the active terrain
    std::vector<Skybox*> skyboxes;
    std::vector<WaterSurface*> waters;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<LineRenderer*> lines;
    std::vector<MeshSource*> meshSources;
    std::vector<Outline*> outlines;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

RenderWorld& CurrentRenderWorld();  // of the current engine

}  // namespace tl
