#pragma once
// A simulated line (the fishing line) through an ordered list of nodes. Node i runs from its
// transform to node i+1's; the last node's links, if it has any, hang free beyond it. A node on a
// dynamic rigid body pulls and is pulled by the line; any other node transform holds the line where
// it is. The line is a position-based chain (Verlet steps, distance and tether constraints) solved
// after each physics step, drawn by the LineRenderer on the same object with the rope's diameter and
// material. Each link is a child object with a kinematic Rigidbody whose velocity is the link's.
//
// Lengths and the diameter apply at once; link counts, and nodes added or removed, apply at Rebuild(),
// which lays the new links along the line's current shape and never moves a node's transform.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace tl {

class LineRenderer;
class PhysicsWorld;
class Rigidbody;
struct Material;

struct RopeNode {
    Ref<Transform> transform;  // where this node starts; null after the first node: where the previous ends
    float length = 1.0f;       // metres of line from this node to the next (for the last node: its free tail)
    int linkCount = 10;        // simulated links over that length (the last node may have 0: no tail)
    bool floatsOnWater = true; // with the rope's collideWithWater: these links lie on the surface
    std::vector<Ref<GameObject>> links;  // made by Rebuild, first link nearest this node
};

class Rope : public Component {
public:
    Rope();
    ~Rope() override;

    std::vector<RopeNode> nodes;
    float diameter = 0.02f;  // metres, the drawn width
    std::shared_ptr<Material> material;         // drawn with this (or the section material when null)
    std::shared_ptr<Material> sectionMaterial;

    // Simulation settings.
    int substeps = 4;          // per physics step
    int iterations = 6;        // constraint passes per substep
    float linkMass = 0.01f;    // kilograms per link
    float airDamping = 1.5f;   // fraction of speed lost per second in air (a thin line is mostly drag)
    float maxSpeed = 60.0f;    // metres per second a free point may reach; stops blow-ups
    bool collideWithWater = false;  // the line lies on the water rather than sinking through it
    float waterLevel = 0.0f;
    float waterDrag = 3.0f;           // fraction of speed lost per second on the water
    int groundLayers = 0;             // static colliders of these layers hold the line up (0: none)

    void Rebuild();
    bool built() const { return built_; }
    int rebuildCount() const { return rebuildCount_; }

    // The drawn points from the first node on (node points sit exactly on their transforms).
    const std::vector<Vec3>& Points() const { return points_; }
    float RestLength() const;     // the sum of the simulated nodes' lengths
    float CurrentLength() const;  // along the points
    Rigidbody* LinkBody(int node, int link) const;
    int PointIndexOfNode(int node) const;  // in Points(); -1 if the node is not built
    LineRenderer* lineRenderer() const;
    void SetVisible(bool visible);

    // Advances the line by dt seconds; the physics world calls this after each step.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Point {
        Vec3 x, prev, v;
        float w = 0;    // inverse mass; 0 holds still
        float arc = 0;  // rest distance along the line from the first point
        int node = -1;     // node whose transform carries this point, or -1
        int segment = 0;   // node whose links this point belongs to
    };
    enum class Hold { Free, Pinned, Body };
    struct NodeState {
        int first = -1;     // index of the node's first point
        int links = 0;      // built link count
        Hold hold = Hold::Free;
        Ref<Rigidbody> body;
        Vec3 bodyStart{};   // body position before the physics step
        Vec3 pinFrom{};     // pinned position at the previous step
    };

    void BeforePhysics(float dt);
    void ClassifyNodes();
    void UpdateRestLengths();
    void SolveDistances(bool forward);
    void SolveTethers();
    void Collide(std::vector<Vec3>& stepStart);
    void SyncLinks();
    void UpdatePoints();
    Vec3 NodePosition(int node) const;

    std::vector<Point> p_;
    std::vector<float> rest_;  // rest length of the link from point k to k+1
    std::vector<NodeState> ns_;
    std::vector<int> leftPin_, rightPin_;
    std::vector<Vec3> points_;
    Ref<LineRenderer> line_;
    PhysicsWorld* world_ = nullptr;  // where the step listener is registered
    int listener_ = 0;
    bool built_ = false;
    int rebuildCount_ = 0;
};

}  // namespace tl
