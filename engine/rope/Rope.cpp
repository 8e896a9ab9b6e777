/*
 * Simulates a line as a chain of points that is pulled along by its nodes and pulls back on the
 * bodies among them. Rebuild turns the nodes into points, link rest lengths and one state per
 * node, with neighbouring nodes sharing a point. While the component is enabled, a listener on the
 * physics world runs BeforePhysics to note where tied bodies start, then Simulate to move the
 * points, restore the lengths and return the pull to the bodies. Link objects follow after each
 * simulated step, and LateUpdate passes the points to the line renderer.
 */
#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"

namespace tl {

namespace {

constexpr float kMinLength = 1e-4f;  // metres; shorter node lengths are taken as this

// Positions and velocities along a polyline, resampled to `links` equal arc steps (links + 1 points).
void Resample(const std::vector<Vec3>& x, const std::vector<Vec3>& v, int links, std::vector<Vec3>& outX,
              std::vector<Vec3>& outV) {
    // Needs at least one input point and links of 1 or more, since both ends are read and links is
    // a divisor.
    outX.assign(static_cast<size_t>(links) + 1, x.front());
    outV.assign(static_cast<size_t>(links) + 1, v.front());
    std::vector<float> arc(x.size(), 0.0f);
    for (size_t i = 1; i < x.size(); ++i) arc[i] = arc[i - 1] + Vec3::Distance(x[i - 1], x[i]);
    const float total = arc.back();
    // A line with no length has no arc to measure along, so the points are spread evenly between
    // its two ends.
    if (total < 1e-6f) {
        for (int k = 0; k <= links; ++k) {
            float f = static_cast<float>(k) / static_cast<float>(links);
            outX[static_cast<size_t>(k)] = Vec3::Lerp(x.front(), x.back(), f);
            outV[static_cast<size_t>(k)] = Vec3::Lerp(v.front(), v.back(), f);
        }
        return;
    }
    size_t seg = 1;
    for (int k = 0; k <= links; ++k) {
        // With points at arc 0, 1 and 4 and two links, k = 1 asks for s = 2: seg moves on to 2,
        // the span is 3 and f = (2 - 1) / 3. Since s only grows, seg never has to go back.
        float s = total * static_cast<float>(k) / static_cast<float>(links);
        while (seg + 1 < x.size() && arc[seg] < s) ++seg;
        float span = arc[seg] - arc[seg - 1];
        float f = span > 1e-9f ? Mathf::Clamp01((s - arc[seg - 1]) / span) : 1.0f;
        outX[static_cast<size_t>(k)] = Vec3::LerpUnclamped(x[seg - 1], x[seg], f);
        outV[static_cast<size_t>(k)] = Vec3::LerpUnclamped(v[seg - 1], v[seg], f);
    }
}

}  // namespace

Rope::Rope() = default;

Rope::~Rope() {
    // The callbacks capture this, so a listener left registered would call into a destroyed rope.
    // OnDisable sets listener_ to 0, which keeps it from being removed twice.
    if (listener_) world_->RemoveStepListener(listener_);
}

void Rope::Awake() {
    LineRenderer* line = GetComponent<LineRenderer>();
    if (!line) line = gameObject()->AddComponent<LineRenderer>();
    // The points are world positions; in local space the object's own transform would be applied
    // on top of them.
    line->useWorldSpace = true;
    line_ = line;
}

void Rope::OnEnable() {
    if (listener_) return;
    world_ = &PhysicsWorld::Get();
    listener_ = world_->AddStepListener([this](float dt) { BeforePhysics(dt); }, [this](float dt) { Simulate(dt); });
}

void Rope::OnDisable() {
    if (!listener_) return;
    world_->RemoveStepListener(listener_);
    listener_ = 0;
}

void Rope::OnDestroy() {
    for (auto& n : nodes)
        for (auto& link : n.links)
            if (GameObject* go = link.get()) Object::Destroy(go);
}

void Rope::Start() {
    if (!built_) Rebuild();
}

Vec3 Rope::NodePosition(int node) const {
    Transform* t = nodes[static_cast<size_t>(node)].transform.get();
    return t ? t->position() : p_[static_cast<size_t>(ns_[static_cast<size_t>(node)].first)].x;
}

// Each node takes the last point pushed so far as its first and adds one point per link, so two
// nodes with 10 and 5 links start at points 0 and 10 and make 16 points. The old shape has to be
// copied out before the points are cleared. Link objects are kept where possible, so references to
// them survive.
void Rope::Rebuild() {
    if (nodes.empty() || !nodes.front().transform) {
        Debug::LogError("Rope on '" + gameObject()->name + "': the first node needs a transform; the line is not built");
        built_ = false;
        return;
    }
    const size_t n = nodes.size();
    // The current shape of each node's links, to lay the new links along.
    std::vector<std::vector<Vec3>> oldX(n), oldV(n);
    if (built_) {
        for (size_t i = 0; i < n && i < ns_.size(); ++i) {
            const NodeState& s = ns_[i];
            if (s.links <= 0) continue;
            for (int k = 0; k <= s.links; ++k) {
                oldX[i].push_back(p_[static_cast<size_t>(s.first + k)].x);
                oldV[i].push_back(p_[static_cast<size_t>(s.first + k)].v);
            }
        }
    }

    p_.clear();
    rest_.clear();
    ns_.assign(n, NodeState{});
    // The direction in which links are laid when they have neither a next transform nor an old
    // shape to follow.
    const Vec3 down = PhysicsWorld::Get().gravity().normalized() == Vec3::zero() ? Vec3::down()
                                                                                : PhysicsWorld::Get().gravity().normalized();
    Point first;
    first.x = first.prev = nodes[0].transform->position();
    first.node = 0;
    p_.push_back(first);
    std::vector<Vec3> xs, vs;
    for (size_t i = 0; i < n; ++i) {
        RopeNode& node = nodes[i];
        NodeState& s = ns_[i];
        s.first = static_cast<int>(p_.size()) - 1;
        if (i > 0 && node.transform) {
            p_.back().x = p_.back().prev = node.transform->position();
            p_.back().node = static_cast<int>(i);
        }
        const bool tail = i + 1 == n;
        // Only the last node may have no links. An inner node without any would share its first
        // point with the next node, and the two would overwrite each other's hold on it.
        const int links = std::clamp(node.linkCount, tail ? 0 : 1, 100000);
        s.links = links;
        if (links == 0) continue;
        const float length = std::max(node.length, kMinLength);
        const Vec3 start = p_.back().x;
        Vec3 end;
        // The next node's transform decides the end if there is one; otherwise the old shape is
        // carried along with its start, and a new stretch hangs straight down.
        if (!tail && nodes[i + 1].transform) end = nodes[i + 1].transform->position();
        else if (oldX[i].size() >= 2) end = oldX[i].back() + (start - oldX[i].front());
        else end = start + down * length;

        if (oldX[i].size() == static_cast<size_t>(links) + 1) {
            xs = oldX[i];  // same links: the same points
            vs = oldV[i];
        } else if (oldX[i].size() >= 2) {
            Resample(oldX[i], oldV[i], links, xs, vs);
        }
        if (oldX[i].size() >= 2) {
            // Keep the old shape, bent so that its ends meet the nodes where they are now.
            const Vec3 ds = start - xs.front(), de = end - xs.back();
            // The first point takes the whole of ds, the last the whole of de, and the one halfway
            // takes half of each, so the bend is spread over the links.
            for (int k = 0; k <= links; ++k) {
                float f = static_cast<float>(k) / static_cast<float>(links);
                xs[static_cast<size_t>(k)] += ds * (1.0f - f) + de * f;
            }
        } else {
            xs.resize(static_cast<size_t>(links) + 1);
            vs.assign(static_cast<size_t>(links) + 1, Vec3::zero());
            for (int k = 0; k <= links; ++k)
                xs[static_cast<size_t>(k)] = Vec3::Lerp(start, end, static_cast<float>(k) / static_cast<float>(links));
        }
        // The last point is still the one shared with the previous node. Its position is settled,
        // so only the velocity is taken here and the loop starts at 1.
        p_.back().v = vs.front();
        for (int k = 1; k <= links; ++k) {
            Point q;
            q.x = q.prev = xs[static_cast<size_t>(k)];
            q.v = vs[static_cast<size_t>(k)];
            // The last of these points becomes the next node's first, yet it keeps this node's
            // segment.
            q.segment = static_cast<int>(i);
            p_.push_back(q);
            rest_.push_back(length / static_cast<float>(links));
        }

        // One object per link, reused across rebuilds.
        auto& objs = node.links;
        // References to destroyed objects go first, so that the counts below compare living links
        // only.
        objs.erase(std::remove_if(objs.begin(), objs.end(), [](const Ref<GameObject>& r) { return !r; }), objs.end());
        while (static_cast<int>(objs.size()) > links) {
            Object::Destroy(objs.back().get());
            objs.pop_back();
        }
        while (static_cast<int>(objs.size()) < links) {
            GameObject* go = GameObject::Create("RopeLink", transform());
            auto* rb = go->AddComponent<Rigidbody>();
            // The link bodies only report a position and velocity that SyncLinks writes; gravity
            // or contacts must not move them.
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
            rb->SetDetectCollisions(false);
            objs.emplace_back(go);
        }
    }
    // A tail with no links skipped the object code above, so objects left from an earlier, longer
    // tail are removed here.
    for (size_t i = 0; i < n; ++i) {
        if (ns_[i].links > 0) continue;
        for (auto& link : nodes[i].links)
            if (GameObject* go = link.get()) Object::Destroy(go);
        nodes[i].links.clear();
    }
    built_ = true;
    ++rebuildCount_;
    UpdateRestLengths();
    ClassifyNodes();
    // The states were reset above; without this the next step would sweep pinned points in from
    // the default position.
    for (size_t i = 0; i < n; ++i) ns_[i].pinFrom = NodePosition(static_cast<int>(i));
    SyncLinks();
    UpdatePoints();
}

// Runs in each simulated step, which is how a changed node length takes effect without a Rebuild.
// It divides by the built link count, not by linkCount, which may have been edited since. A length
// of 2 over 10 links gives rests of 0.2 and arcs 0.2, 0.4 and so on up to 2, from where the next
// node goes on.
void Rope::UpdateRestLengths() {
    float arc = 0.0f;
    p_.front().arc = 0.0f;
    for (size_t i = 0; i < ns_.size(); ++i) {
        const NodeState& s = ns_[i];
        if (s.links <= 0) continue;
        const float r = std::max(nodes[i].length, kMinLength) / static_cast<float>(s.links);
        for (int k = 0; k < s.links; ++k) {
            rest_[static_cast<size_t>(s.first + k)] = r;
            arc += r;
            p_[static_cast<size_t>(s.first + k + 1)].arc = arc;
        }
    }
}

// Repeated before each physics step, because a body may have been disabled, made kinematic or lost
// in the meantime. Weights are inverse masses: a link of 0.01 kg gets 100 and a body of 50 kg gets
// 0.02, so the line gives way far more than the body.
void Rope::ClassifyNodes() {
    const float freeW = 1.0f / std::max(linkMass, 1e-6f);
    for (auto& q : p_) q.w = freeW;
    for (size_t i = 0; i < ns_.size(); ++i) {
        NodeState& s = ns_[i];
        Transform* t = nodes[i].transform.get();
        Point& q = p_[static_cast<size_t>(s.first)];
        s.body = nullptr;
        if (!t) {
            s.hold = i == 0 ? Hold::Pinned : Hold::Free;  // a lost first anchor holds where it was
            q.w = i == 0 ? 0.0f : freeW;
            continue;
        }
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled() && !rb->isKinematic()) {
            s.hold = Hold::Body;
            s.body = rb;
            q.w = 1.0f / std::max(rb->mass(), 1e-6f);
        } else {
            s.hold = Hold::Pinned;
            q.w = 0.0f;
        }
    }
    const int count = static_cast<int>(p_.size());
    // For each point, the nearest held point on either side, itself included. With points 0 and 10
    // held, point 4 gets 0 and 10, while a free tail beyond 10 gets -1 on the right. Dynamic
    // bodies have a weight above zero and so do not count as held.
    leftPin_.assign(static_cast<size_t>(count), -1);
    rightPin_.assign(static_cast<size_t>(count), -1);
    for (int k = 0, last = -1; k < count; ++k) {
        if (p_[static_cast<size_t>(k)].w == 0.0f) last = k;
        leftPin_[static_cast<size_t>(k)] = last;
    }
    for (int k = count - 1, last = -1; k >= 0; --k) {
        if (p_[static_cast<size_t>(k)].w == 0.0f) last = k;
        rightPin_[static_cast<size_t>(k)] = last;
    }
}

void Rope::BeforePhysics(float /*dt*/) {
    if (!built_ || ns_.size() != nodes.size()) return;
    ClassifyNodes();
    for (auto& s : ns_)
        if (s.hold == Hold::Body) s.bodyStart = s.body->position();
}

// Shares out the excess of each stretched link by weight. With rest 1, length 1.5 and equal
// weights both ends move 0.25; if b is held, a moves the full 0.5. Each link already sees the
// corrections of the one before it.
void Rope::SolveDistances(bool forward) {
    const int links = static_cast<int>(rest_.size());
    for (int i = 0; i < links; ++i) {
        const int j = forward ? i : links - 1 - i;
        Point& a = p_[static_cast<size_t>(j)];
        Point& b = p_[static_cast<size_t>(j) + 1];
        const float wsum = a.w + b.w;
        // Both ends are held, so nothing can move and the division below would be by zero.
        if (wsum <= 0.0f) continue;
        Vec3 d = b.x - a.x;
        const float len = d.magnitude();
        const float rest = rest_[static_cast<size_t>(j)];
        if (len <= rest || len < 1e-9f) continue;  // a line pulls but never pushes
        Vec3 corr = d * ((len - rest) / (len * wsum));
        a.x += corr * a.w;
        b.x -= corr * b.w;
    }
}

void Rope::SolveTethers() {
    // No point may be farther from a held point than the line between them is long.
    const int count = static_cast<int>(p_.size());
    for (int k = 0; k < count; ++k) {
        Point& q = p_[static_cast<size_t>(k)];
        if (q.w == 0.0f) continue;
        // With arcs 3 and 0 the reach is 3, so a point 3.6 away is drawn in to 3. Only the point
        // moves, never the held one. The right-hand limit comes last and wins if both cannot be
        // met.
        for (int anchor : {leftPin_[static_cast<size_t>(k)], rightPin_[static_cast<size_t>(k)]}) {
            if (anchor < 0) continue;
            const Point& a = p_[static_cast<size_t>(anchor)];
            const float reach = std::fabs(q.arc - a.arc);
            Vec3 d = q.x - a.x;
            const float len = d.magnitude();
            if (len > reach && len > 1e-9f) q.x = a.x + d * (reach / len);
        }
    }
}

void Rope::Collide(std::vector<Vec3>& stepStart) {
    if (groundLayers == 0) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    const float radius = std::max(diameter * 0.5f, 0.005f);
    for (size_t k = 0; k < p_.size(); ++k) {
        Point& q = p_[k];
        // Node points are placed by their transform or body, so the ground test leaves them out.
        if (q.w == 0.0f || q.node >= 0) continue;
        // Look down from above the point: ground over it means the point has sunk in (or was laid in).
        const float above = std::max(0.5f, Vec3::Distance(q.x, stepStart[k]) + radius);
        RaycastHit hit;
        // The ray ends at the point itself, so a hit means ground above it. A point that fell 2 m
        // in this step with a radius of 0.01 is probed from 2.01 m up, which is over where it
        // started.
        if (!world.RaycastStatic(q.x + Vec3(0, above, 0), Vec3::down(), above, groundLayers, &hit)) continue;
        q.x = hit.point + hit.normal * radius;
        // Only the part of the velocity that runs into the ground is removed, so the point can
        // still slide along it or lift off.
        float into = Vec3::Dot(q.v, hit.normal);
        if (into < 0.0f) q.v -= hit.normal * into;
        q.v *= 0.9f;  // friction on the ground
    }
}

// Runs after the physics step. Bodies have already moved by then, so their points replay that
// movement under the line's constraints, and the difference is what the line did to them.
void Rope::Simulate(float dt) {
    // BeforePhysics turns back on this same test, so the body starts it would have noted are taken
    // here after the rebuild.
    if (!built_ || ns_.size() != nodes.size()) {
        if (!nodes.empty() && nodes.front().transform) Rebuild();
        if (!built_) return;
        ClassifyNodes();
        for (auto& s : ns_)
            if (s.hold == Hold::Body) s.bodyStart = s.body->position();
    }
    if (dt <= 0.0f) return;
    UpdateRestLengths();
    const Vec3 g = PhysicsWorld::Get().gravity();
    const int steps = std::max(1, substeps);
    const float h = dt / static_cast<float>(steps);

    // Held points move from where they were to where their transforms are; body points start where
    // the body was before the physics step, with the velocity it has after it.
    std::vector<Vec3> targets(ns_.size());
    std::vector<Vec3> bodyVelocity(ns_.size());
    for (size_t i = 0; i < ns_.size(); ++i) {
        NodeState& s = ns_[i];
        Point& q = p_[static_cast<size_t>(s.first)];
        if (s.hold == Hold::Pinned) {
            targets[i] = nodes[i].transform ? nodes[i].transform->position() : s.pinFrom;
        } else if (s.hold == Hold::Body) {
            if (!s.body) {
                s.hold = Hold::Pinned;
                targets[i] = s.pinFrom = q.x;
                continue;
            }
            bodyVelocity[i] = s.body->velocity();
            // Moving from the start at this velocity for dt gives bodyStart + velocity * dt, the
            // very reference subtracted further down. A body the line does not pull on therefore
            // comes out with a difference close to zero.
            q.x = s.bodyStart;
            q.v = bodyVelocity[i];
        }
    }
    std::vector<Vec3> stepStart(p_.size());
    for (size_t k = 0; k < p_.size(); ++k) stepStart[k] = p_[k].x;

    for (int step = 0; step < steps; ++step) {
        // With 4 substeps a pinned point covers 0.25, 0.5, 0.75 and then all of its way, so a fast
        // anchor does not yank the line in one jump.
        const float alpha = static_cast<float>(step + 1) / static_cast<float>(steps);
        for (auto& q : p_) {
            q.prev = q.x;
            if (q.w == 0.0f) {
                if (q.node >= 0) {
                    const NodeState& s = ns_[static_cast<size_t>(q.node)];
                    q.x = Vec3::LerpUnclamped(s.pinFrom, targets[static_cast<size_t>(q.node)], alpha);
                }
                continue;
            }
            if (q.node >= 0 && ns_[static_cast<size_t>(q.node)].hold == Hold::Body) {
                q.x += q.v * h;  // gravity and contacts are the body's own business
                continue;
            }
            float loss = airDamping;
            if (collideWithWater && nodes[static_cast<size_t>(q.segment)].floatsOnWater && q.x.y <= waterLevel + 1e-3f)
                loss += waterDrag;
            q.v += g * h;
            // With airDamping 1.5 and h = 0.005 the factor is 0.9925. The floor at zero keeps a
            // large loss from reversing the velocity.
            q.v *= std::max(0.0f, 1.0f - loss * h);
            q.x += q.v * h;
        }
        for (int it = 0; it < std::max(1, iterations); ++it) {
            // Even passes run from the first point and odd ones from the last, so corrections
            // travel both ways along the line.
            SolveDistances(it % 2 == 0);
            SolveTethers();
        }
        // The water level is applied before the velocity is taken, so a point lifted to the
        // surface does not keep its sinking speed.
        for (auto& q : p_) {
            if (collideWithWater && q.w > 0.0f && q.node < 0 && nodes[static_cast<size_t>(q.segment)].floatsOnWater &&
                q.x.y < waterLevel)
                q.x.y = waterLevel;
            // Velocity comes from the distance really covered, so whatever the constraints did to
            // a point carries into the next substep: 0.01 m in 0.005 s is 2 m/s.
            q.v = (q.x - q.prev) / h;
            // Node points are exempt from the limit, as they follow a transform or a body, and a
            // body may be given this velocity back.
            if (q.w > 0.0f && q.node < 0) q.v = Vec3::ClampMagnitude(q.v, maxSpeed);
        }
    }
    // Comes after the substeps because it edits velocities directly, and the loop above would
    // overwrite them. Running once per step also makes its friction independent of the substep
    // count.
    Collide(stepStart);

    // Hand the line's pull to the bodies it is tied to: whatever the line moved them by, on top of
    // where the physics step left them.
    for (size_t i = 0; i < ns_.size(); ++i) {
        NodeState& s = ns_[i];
        Point& q = p_[static_cast<size_t>(s.first)];
        if (s.hold == Hold::Pinned) {
            // The next step sweeps on from where this one ended.
            s.pinFrom = targets[i];
            continue;
        }
        if (s.hold != Hold::Body || !s.body) continue;
        // A body starting at 0 with 5 m/s should reach 0.1 after 0.02 s; if the line stopped its
        // point at 0.08, delta is -0.02. It is added to the body's actual position, which keeps
        // what contacts did to it.
        Vec3 delta = q.x - (s.bodyStart + bodyVelocity[i] * dt);
        Vec3 now = s.body->position() + delta;
        // A slack line leaves both differences near zero, and the body is then not written to at
        // all.
        if (delta.sqrMagnitude() > 1e-12f || (q.v - bodyVelocity[i]).sqrMagnitude() > 1e-10f) {
            s.body->SetPosition(now);
            s.body->SetVelocity(q.v);
        }
        q.x = now;
    }
    SyncLinks();
    UpdatePoints();
}

// Puts each link object midway between its two points, facing along the line, with the mean of
// their velocities.
void Rope::SyncLinks() {
    for (size_t i = 0; i < ns_.size(); ++i) {
        const NodeState& s = ns_[i];
        auto& objs = nodes[i].links;
        for (int k = 0; k < s.links && k < static_cast<int>(objs.size()); ++k) {
            GameObject* go = objs[static_cast<size_t>(k)].get();
            if (!go) continue;
            const Point& a = p_[static_cast<size_t>(s.first + k)];
            const Point& b = p_[static_cast<size_t>(s.first + k + 1)];
            Vec3 dir = b.x - a.x;
            Quat rot = go->transform()->rotation();
            // Coinciding points give no direction, so the link keeps its last rotation. A nearly
            // vertical link takes forward as its up vector, since up would be almost parallel to
            // the link.
            if (dir.sqrMagnitude() > 1e-12f) {
                Vec3 f = dir.normalized();
                rot = Quat::LookRotation(f, std::fabs(f.y) > 0.99f ? Vec3::forward() : Vec3::up());
            }
            go->transform()->SetPositionAndRotation((a.x + b.x) * 0.5f, rot);
            if (auto* rb = go->GetComponent<Rigidbody>()) rb->SetVelocity((a.v + b.v) * 0.5f);
        }
    }
}

// Node points are read from their transforms again because those can move between physics steps;
// calling this from LateUpdate keeps the drawn ends attached.
void Rope::UpdatePoints() {
    points_.resize(p_.size());
    for (size_t k = 0; k < p_.size(); ++k) {
        const Point& q = p_[k];
        Transform* t = q.node >= 0 ? nodes[static_cast<size_t>(q.node)].transform.get() : nullptr;
        points_[k] = t ? t->position() : q.x;
    }
}

void Rope::LateUpdate() {
    // After nodes are removed, a point's node index could lie past the end of the list, so nothing
    // is updated until the rope is rebuilt.
    if (!built_ || ns_.size() != nodes.size()) return;
    UpdatePoints();
    if (LineRenderer* line = line_.get()) {
        line->positions = points_;
        line->startWidth = line->endWidth = diameter;
        line->material = material ? material : sectionMaterial;
    }
}

LineRenderer* Rope::lineRenderer() const { return line_.get(); }

void Rope::SetVisible(bool visible) {
    if (LineRenderer* line = line_.get()) line->SetEnabled(visible);
}

// Uses the nodes' present lengths but the built link counts: a last node without links adds
// nothing, whatever its length says.
float Rope::RestLength() const {
    float total = 0.0f;
    for (size_t i = 0; i < ns_.size() && i < nodes.size(); ++i)
        if (ns_[i].links > 0) total += std::max(nodes[i].length, kMinLength);
    return total;
}

// Measured on the points of the latest UpdatePoints. It can fall below RestLength, because slack
// links are allowed to be shorter than their rest.
float Rope::CurrentLength() const {
    float total = 0.0f;
    for (size_t k = 1; k < points_.size(); ++k) total += Vec3::Distance(points_[k - 1], points_[k]);
    return total;
}

// Gives null for an index out of range and for a link whose object is gone, so callers have to
// check.
Rigidbody* Rope::LinkBody(int node, int link) const {
    if (node < 0 || node >= static_cast<int>(nodes.size())) return nullptr;
    const auto& objs = nodes[static_cast<size_t>(node)].links;
    if (link < 0 || link >= static_cast<int>(objs.size())) return nullptr;
    GameObject* go = objs[static_cast<size_t>(link)].get();
    return go ? go->GetComponent<Rigidbody>() : nullptr;
}

// Indices agree because UpdatePoints copies the simulated points one for one.
int Rope::PointIndexOfNode(int node) const {
    if (!built_ || node < 0 || node >= static_cast<int>(ns_.size())) return -1;
    return ns_[static_cast<size_t>(node)].first;
}

}  // namespace tl
