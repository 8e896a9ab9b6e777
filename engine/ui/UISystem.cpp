/*
 * Runs the interface for a frame: lays out the canvases, advances fades, processes events and
 * turns active graphics into draw lists for the renderer. PreUpdate covers layout and input;
 * PrepareDraw repeats the layout, then hashes each canvas that draws its own list and rebuilds
 * that list only if the hash changed. Drawing and pointer targets come from two parallel tree
 * walks that carry clipping and group state downwards and stop at nested canvases with their own
 * list. Canvases, selectables and fading graphics are held as raw pointers, so they must be
 * removed before they are destroyed.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace tl {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a size of 0 instead of a negative one: x ranges 0 to 10 and
    // 20 to 30 give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const Rect& a, float x0, float y0, float x1, float y1) {
    // The comparisons are strict, so shapes that only share an edge do not overlap.
    return x1 > a.x && x0 < a.xMax() && y1 > a.y && y0 < a.yMax();
}

template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Restricts `state` to the rectangle of a mask on this object.
void ApplyMask(RectTransform* rt, bool& clipped, bool& clipEmpty, Rect& clip) {
    Rect r = rt->WorldRect();
    clip = clipped ? Intersect(clip, r) : r;
    clipped = true;
    // The flag is needed because a draw command with zero clip width means no clipping; without
    // it, content under an empty mask would be drawn in full.
    if (clip.width <= 0 || clip.height <= 0) clipEmpty = true;
}

}  // namespace

UISystem::UISystem() {
    Engine& e = Engine::Current();
    preUpdateId_ = e.AddSystem(FramePhase::PreUpdate, [this] { PreUpdate(); });
    postLateId_ = e.AddSystem(FramePhase::PostLateUpdate, [this] { PrepareDraw(); });
    registry_ = &e.Global<UIDrawRegistry>();
    // The renderer calls this just before reading the lists, so PrepareDraw can run more than once
    // in a frame. The hash test in Build keeps the repeat cheap.
    registry_->prepare = [this] { PrepareDraw(); };
}

UISystem::~UISystem() {
    // The callback captures this and the registry holds pointers into the canvases, so both are
    // withdrawn here.
    registry_->prepare = nullptr;
    for (Canvas* c : canvases_) std::erase(registry_->lists, &c->list_);
}

UISystem& UISystem::Get() { return Engine::Current().Global<UISystem>(); }

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

// Takes the list out of the registry before the canvas can go away. Setting the hash to 0 makes
// Build fill the emptied list again if the canvas is added back.
void UISystem::RemoveCanvas(Canvas* c) {
    EraseValue(canvases_, c);
    if (c->registered_) {
        std::erase(registry_->lists, &c->list_);
        c->registered_ = false;
    }
    c->list_.Clear();
    c->keepAlive_.clear();
    c->builtHash_ = 0;
}

void UISystem::AddSelectable(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end()) selectables_.push_back(s);
}
void UISystem::RemoveSelectable(Selectable* s) { EraseValue(selectables_, s); }
void UISystem::AddFading(Graphic* g) {
    if (std::find(fading_.begin(), fading_.end(), g) == fading_.end()) fading_.push_back(g);
}
void UISystem::RemoveFading(Graphic* g) { EraseValue(fading_, g); }

// ---- layout ----

void UISystem::RefreshTree(Transform* t) {
    // Refreshes parents before their children; an inactive object ends the walk for everything
    // below it.
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (RectTransform* rt = go->GetComponent<RectTransform>()) rt->RefreshSelf();
    for (Transform* c : t->children()) RefreshTree(c);
}

void UISystem::RunLayout(Transform* root) {
    layoutNodes_.clear();
    // Pre-order list of the objects carrying an enabled layout controller.
    auto collect = [this](auto&& self, Transform* t) -> void {
        if (!t->gameObject()->activeInHierarchy()) return;
        for (const auto& c : t->gameObject()->components())
            if (auto* lc = dynamic_cast<ILayoutController*>(c.get()); lc && c->enabled()) {
                layoutNodes_.push_back(t);
                // One entry per object is enough, however many controllers it carries, because the
                // later passes go through its components again.
                break;
            }
        for (Transform* c : t->children()) self(self, c);
    };
    collect(collect, root);
    if (layoutNodes_.empty()) return;
    auto calculate = [this](bool vertical) {
        // Walking the pre-order list backwards reaches children before their parents, so a group
        // can use the sizes its nested groups have just calculated.
        for (auto it = layoutNodes_.rbegin(); it != layoutNodes_.rend(); ++it)
            for (const auto& c : (*it)->gameObject()->components())
                if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->enabled()) {
                    if (vertical) g->CalculateLayoutInputVertical();
                    else g->CalculateLayoutInputHorizontal();
                }
    };
    auto control = [this](bool vertical) {
        for (Transform* t : layoutNodes_) {
            // Fitters size the object first, then groups place its children.
            for (int pass = 0; pass < 2; ++pass)
                for (const auto& c : t->gameObject()->components()) {
                    auto* lc = dynamic_cast<ILayoutController*>(c.get());
                    // Pass 0 takes the controllers that size their own object and pass 1 takes the
                    // rest.
                    if (!lc || !c->enabled() || lc->controlsSelf() != (pass == 0)) continue;
                    if (vertical) lc->SetLayoutVertical();
                    else lc->SetLayoutHorizontal();
                }
        }
    };
    // Widths are settled completely before heights are calculated, because a height can depend on
    // the width, as it does for wrapped text. Within each axis, sizes are gathered upwards and
    // then assigned downwards.
    calculate(false);
    control(false);
    calculate(true);
    control(true);
}

void UISystem::UpdateLayout() {
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i]->isRootCanvas()) RefreshTree(canvases_[i]->transform());
    // Rectangles are refreshed even when there are no layout controllers; only the layout passes
    // are skipped.
    if (layoutControllerCount <= 0) return;
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i]->isRootCanvas()) RunLayout(canvases_[i]->transform());
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    // Brings the root's rectangle up to date first, then lays out this subtree at once instead of
    // waiting for the next UpdateLayout.
    root->Refresh();
    UISystem::Get().RunLayout(root->transform());
}

// ---- drawing ----

bool UISystem::CanvasDrawsOwnList(const Canvas* c) const {
    return c->isActiveAndEnabled() && (c->overrideSorting || c->isRootCanvas());
}

UISystem::WalkState UISystem::InheritedState(const Canvas* c) const {
    // A nested canvas with its own list is walked from itself, so the opacity, raycast blocking
    // and masks of its ancestors have to be gathered here. The search starts at the parent because
    // the walk applies the canvas object's own components. A root canvas keeps the default state.
    WalkState s;
    if (c->isRootCanvas()) return s;
    GroupState g = GroupStateOf(c->transform()->parent() ? c->transform()->parent()->gameObject() : nullptr);
    s.alpha = g.alpha;
    s.blocks = g.blocksRaycasts;
    for (const Transform* t = c->transform()->parent(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        auto* m = go->GetComponent<Mask>();
        auto* m2 = go->GetComponent<RectMask2D>();
        if ((m && m->enabled()) || (m2 && m2->enabled()))
            if (RectTransform* rt = go->GetComponent<RectTransform>()) ApplyMask(rt, s.clipped, s.clipEmpty, s.clip);
    }
    return s;
}

uint64_t HashFloat(uint64_t h, float f) {
    uint32_t bits;
    // Hashes the exact bits, so 0.0 and -0.0 count as different, which costs at most a needless
    // rebuild.
    std::memcpy(&bits, &f, sizeof bits);
    return HashMix(h, bits);
}

uint64_t HashColor(uint64_t h, Color c) {
    h = HashFloat(h, c.r);
    h = HashFloat(h, c.g);
    h = HashFloat(h, c.b);
    return HashFloat(h, c.a);
}

uint64_t UISystem::HashTree(Transform* t, uint64_t h, const Canvas* owner) const {
    GameObject* go = t->gameObject();
    // Mixing in the object's address and visiting children in order makes reordering or replacing
    // objects change the hash.
    h = HashMix(h, reinterpret_cast<uintptr_t>(t));
    // An inactive object leaves a marker instead of its contents, so switching it on or off
    // changes the hash while edits below it do not.
    if (!go->activeSelf()) return HashMix(h, 0x5eed);
    h = HashMix(h, t->version());
    for (const auto& c : go->components()) {
        auto* ui = dynamic_cast<UIBehaviour*>(c.get());
        if (!ui) {
            if (auto* rt = dynamic_cast<RectTransform*>(c.get())) h = HashMix(h, rt->rectVersion());
            continue;
        }
        h = HashMix(h, ui->enabled() ? 3 : 5);
        if (!ui->enabled()) continue;
        // The contents of this nested canvas belong to its own list and hash, so changes there do
        // not rebuild the owner.
        if (auto* cv = dynamic_cast<Canvas*>(ui); cv && cv != owner && cv->drawsOwnList_) return HashMix(h, 0xca);
        if (auto* g = dynamic_cast<Graphic*>(ui)) {
            h = HashMix(h, g->StateHash());
            h = HashMix(h, g->dirtyVersion());
            h = HashColor(h, g->tintColor());
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(ui)) {
            // Only the group fields that affect drawing are mixed in; blocksRaycasts matters to
            // CollectNode, which gathers its targets afresh.
            h = HashFloat(h, cg->alpha);
            h = HashMix(h, cg->ignoreParentGroups);
        } else if (auto* m = dynamic_cast<Mask*>(ui)) {
            h = HashMix(h, m->showMaskGraphic ? 7 : 11);
        }
    }
    for (Transform* c : t->children()) h = HashTree(c, h, owner);
    return HashMix(h, t->childCount());
}

void UISystem::EmitGraphic(Canvas& c, Graphic* g, const WalkState& state, const MeshContext& ctx) {
    Color tint = g->tintColor();
    // The three opacities multiply: 0.1 * 0.1 * 0.05 = 0.0005 is below the limit, so no mesh is
    // made.
    if (g->color.a * tint.a * state.alpha <= 0.001f) return;  // invisible (it may still take the pointer)
    vh_.Clear();
    vh_.SetTexture(g->mainTexture());
    g->PopulateMesh(vh_, ctx);
    if (vh_.vertices.empty() || vh_.indices.empty()) return;
    UIDrawList& list = c.list_;
    const Mat4& m = g->transform()->localToWorldMatrix();
    const size_t base = list.vertices.size();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const UIVertex& v : vh_.vertices) {
        Vec3 p = m.MultiplyPoint3x4({v.position.x, v.position.y, 0});
        Color col = v.color * tint;
        col.a *= state.alpha;
        list.vertices.push_back({{p.x, p.y}, v.uv, col});
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // The bounds are known only after the vertices are transformed, so a graphic wholly outside
    // the clip has its vertices taken back. No indices have been added yet, so nothing else needs
    // undoing.
    if (state.clipped && !Overlaps(state.clip, x0, y0, x1, y1)) {
        list.vertices.resize(base);
        return;
    }
    const Rect clip = state.clipped ? state.clip : Rect{};
    for (const auto& seg : vh_.segments) {
        if (seg.indexCount == 0) continue;
        const uint32_t first = static_cast<uint32_t>(list.indices.size());
        // Mesh indices count from 0 for each graphic, so they are shifted by the vertices already
        // in the list: index 2 with base 40 becomes 42.
        for (uint32_t k = 0; k < seg.indexCount; ++k)
            list.indices.push_back(static_cast<uint32_t>(base) + vh_.indices[seg.firstIndex + k]);
        if (!list.commands.empty()) {
            UIDrawCommand& last = list.commands.back();
            // Extends the last command when texture and clip match and the indices follow on
            // directly. A command starting at 12 with 6 indices can absorb a segment starting at
            // 18. Only the last command is tried, which preserves back-to-front order.
            if (last.texture == seg.texture && last.clip == clip && last.firstIndex + last.indexCount == first) {
                last.indexCount += seg.indexCount;
                continue;
            }
        }
        UIDrawCommand cmd;
        cmd.texture = seg.texture;
        cmd.firstIndex = first;
        cmd.indexCount = seg.indexCount;
        cmd.clip = clip;
        list.commands.push_back(cmd);
    }
    // Commands store plain texture pointers, so the canvas holds a reference to the main texture
    // until its list is cleared. Only a repeat of the latest entry is skipped.
    if (auto tex = g->mainTextureRef())
        if (c.keepAlive_.empty() || c.keepAlive_.back() != tex) c.keepAlive_.push_back(std::move(tex));
}

void UISystem::BuildNode(Canvas& c, Transform* t, WalkState state, const MeshContext& ctx) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    // Graphics are collected first and emitted after the loop, so a group or mask later in the
    // component order still applies to them. Up to four per object are drawn.
    Graphic* graphics[4];
    int count = 0;
    bool hideOwnGraphic = false;
    UIBehaviour* mask = nullptr;
    for (const auto& comp : go->components()) {
        auto* ui = dynamic_cast<UIBehaviour*>(comp.get());
        if (!ui || !ui->enabled()) continue;
        if (auto* cv = dynamic_cast<Canvas*>(ui); cv && cv != &c && cv->drawsOwnList_) return;
        if (auto* g = dynamic_cast<CanvasGroup*>(ui)) {
            // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25, while a group that
            // ignores its parents stays at 0.5. The state is passed by value, so siblings are
            // unaffected.
            state.alpha = g->ignoreParentGroups ? g->alpha : state.alpha * g->alpha;
        } else if (auto* gr = dynamic_cast<Graphic*>(ui)) {
            if (count < 4) graphics[count++] = gr;
        } else if (auto* m = dynamic_cast<Mask*>(ui)) {
            mask = m;
            hideOwnGraphic = !m->showMaskGraphic;
        } else if (dynamic_cast<RectMask2D*>(ui)) {
            mask = ui;
        }
    }
    if (state.clipEmpty) return;
    if (!hideOwnGraphic)
        for (int i = 0; i < count; ++i) EmitGraphic(c, graphics[i], state, ctx);
    if (mask) {
        // Applied after the object's own graphics are emitted, so a mask clips its descendants but
        // not itself.
        ApplyMask(mask->rectTransform(), state.clipped, state.clipEmpty, state.clip);
        if (state.clipEmpty) return;
    }
    for (Transform* child : t->children()) BuildNode(c, child, state, ctx);
}

void UISystem::Build(Canvas& c) {
    WalkState st = InheritedState(&c);
    MeshContext ctx{c.scaleFactor(), c.referencePixelsPerUnit};
    uint64_t h = HashMix(0x1ce, static_cast<uint64_t>(static_cast<int64_t>(c.sortingOrder)));
    h = HashFloat(h, ctx.scaleFactor);
    // Inherited opacity and clipping come from above this canvas, where HashTree does not look, so
    // they are mixed in separately.
    h = HashFloat(h, st.alpha);
    h = HashMix(h, st.clipped);
    h = HashFloat(HashFloat(HashFloat(HashFloat(h, st.clip.x), st.clip.y), st.clip.width), st.clip.height);
    h = HashTree(c.transform(), h, &c);
    if (h == c.builtHash_) return;
    c.builtHash_ = h;
    c.list_.Clear();
    c.keepAlive_.clear();
    c.list_.sortOrder = c.sortingOrder;
    BuildNode(c, c.transform(), st, ctx);
    ++buildCount;
}

void UISystem::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : canvases_)
        if (c->drawsOwnList_) out.push_back(c);
    // The stable sort leaves canvases of equal order in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void UISystem::PrepareDraw() {
    UpdateLayout();
    UIDrawRegistry& reg = *registry_;
    // The flags must be set for all canvases before the first Build, since the walks read the
    // flags of nested canvases to decide where to stop.
    for (size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->drawsOwnList_ = CanvasDrawsOwnList(canvases_[i]);
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas& c = *canvases_[i];
        if (c.drawsOwnList_) {
            Build(c);
            if (!c.registered_) {
                reg.lists.push_back(&c.list_);
                c.registered_ = true;
            }
        } else if (c.registered_) {
            // This canvas no longer draws for itself, so its list leaves the registry. The cleared
            // hash forces a rebuild if it becomes a separate canvas again.
            std::erase(reg.lists, &c.list_);
            c.registered_ = false;
            c.list_.Clear();
            c.builtHash_ = 0;
        }
    }
    // Sorted after the builds because Build is what copies sortingOrder into the list.
    std::stable_sort(reg.lists.begin(), reg.lists.end(),
                     [](const UIDrawList* a, const UIDrawList* b) { return a->sortOrder < b->sortOrder; });
}

// ---- raycast targets ----

void UISystem::CollectNode(Transform* t, WalkState state, const Canvas* owner) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    Graphic* graphics[4];
    int count = 0;
    UIBehaviour* mask = nullptr;
    // Follows the same stopping and masking rules as BuildNode, so targets match the drawing
    // order. Opacity is not tested, so a fully transparent graphic can still be a target.
    for (const auto& comp : go->components()) {
        auto* ui = dynamic_cast<UIBehaviour*>(comp.get());
        if (!ui || !ui->enabled()) continue;
        if (auto* cv = dynamic_cast<Canvas*>(ui); cv && cv != owner && cv->drawsOwnList_) return;
        if (auto* g = dynamic_cast<CanvasGroup*>(ui)) {
            state.blocks = g->ignoreParentGroups ? g->blocksRaycasts : state.blocks && g->blocksRaycasts;
        } else if (auto* gr = dynamic_cast<Graphic*>(ui)) {
            if (count < 4) graphics[count++] = gr;
        } else if (dynamic_cast<Mask*>(ui) || dynamic_cast<RectMask2D*>(ui)) {
            mask = ui;
        }
    }
    if (state.clipEmpty) return;
    if (state.blocks)
        for (int i = 0; i < count; ++i)
            if (graphics[i]->raycastTarget) targets_.push_back({graphics[i], go, state.clip, state.clipped, 0});
    if (mask) {
        ApplyMask(mask->rectTransform(), state.clipped, state.clipEmpty, state.clip);
        if (state.clipEmpty) return;
    }
    for (Transform* child : t->children()) CollectNode(child, state, owner);
}

const std::vector<UISystem::Target>& UISystem::CollectTargets() {
    targets_.clear();
    // Set again here because canvases may have been enabled, moved or given other sorting since
    // the last PrepareDraw.
    for (size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->drawsOwnList_ = CanvasDrawsOwnList(canvases_[i]);
    SortedCanvases(scratchCanvases_);
    for (Canvas* c : scratchCanvases_) CollectNode(c->transform(), InheritedState(c), c);
    // Targets are in back-to-front order, so a larger depth is nearer the front. The returned
    // vector is reused, and its contents last until the next call.
    for (size_t i = 0; i < targets_.size(); ++i) targets_[i].depth = static_cast<int>(i);
    return targets_;
}

// ---- the frame ----

void UISystem::PreUpdate() {
    // Layout comes first so that event processing works with current rectangles.
    UpdateLayout();
    const TimeState& time = Engine::Current().time;
    for (size_t i = 0; i < fading_.size();) {
        Graphic* g = fading_[i];
        g->TickFade(time.deltaTime, time.unscaledDeltaTime);
        // Erasing moves the next graphic into slot i, so i advances only when nothing was removed.
        if (!g->fading()) fading_.erase(fading_.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
    EventSystem::current().Process();
    // Selectables update after the events, so they can react to this frame's input.
    for (size_t i = 0; i < selectables_.size(); ++i) selectables_[i]->UpdateState(false);
}

}  // namespace tl
