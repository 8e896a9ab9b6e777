#pragma once
// The interface's per-engine machinery: keeps rectangles and layouts current, runs pointer events in
// PreUpdate, and fills each canvas's draw list (only when something it draws changed) for the renderer.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawList.h"

namespace tl {

class Canvas;
class GameObject;
class Selectable;
class Transform;

class UISystem {
public:
    UISystem();
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;
    static UISystem& Get();  // the current engine's (made, with its frame systems, on first use)

    // A graphic the pointer can hit, in draw order.
    struct Target {
        Graphic* graphic;
        GameObject* object;
        Rect clip;       // screen pixels
        bool clipped;    // the clip applies
        int depth;
    };
    // Raycast targets of every canvas, bottom to top (rebuilt on each call).
    const std::vector<Target>& CollectTargets();
    const std::vector<Target>& Targets() const { return targets_; }  // as last collected

    void UpdateLayout();  // rectangles follow the screen and their parents; layout groups and fitters run
    void PrepareDraw();   // layout, then refills the draw lists that changed and orders the registry
    void PreUpdate();     // layout, tint fades, pointer events, selectable states
    void RunLayout(Transform* root);  // the layout passes over one subtree

    int layoutControllerCount = 0;
    uint64_t buildCount = 0;  // draw lists refilled so far (tests and benchmarks watch it)

    // Registration by components.
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    void AddFading(Graphic* g);
    void RemoveFading(Graphic* g);

private:
    struct WalkState {
        float alpha = 1.0f;
        bool blocks = true;
        bool clipped = false;
        bool clipEmpty = false;
        Rect clip;
    };
    void RefreshTree(Transform* t);
    bool CanvasDrawsOwnList(const Canvas* c) const;
    WalkState InheritedState(const Canvas* c) const;
    uint64_t HashTree(Transform* t, uint64_t h, const Canvas* owner) const;
    void Build(Canvas& c);
    void BuildNode(Canvas& c, Transform* t, WalkState state, const MeshContext& ctx);
    void EmitGraphic(Canvas& c, Graphic* g, const WalkState& state, const MeshContext& ctx);
    void CollectNode(Transform* t, WalkState state, const Canvas* owner);
    void SortedCanvases(std::vector<Canvas*>& out) const;

    UIDrawRegistry* registry_ = nullptr;  // made before this system, so it outlives it
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<Graphic*> fading_;
    std::vector<Target> targets_;
    std::vector<Canvas*> scratchCanvases_;
    std::vector<Transform*> layoutNodes_;
    VertexHelper vh_;
    int preUpdateId_ = 0, postLateId_ = 0;
};

}  // namespace tl
