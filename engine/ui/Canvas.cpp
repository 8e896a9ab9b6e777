/*
 * Works out how many screen pixels one canvas unit covers, finds the topmost canvas of a hierarchy
 * and combines the canvas groups above an object. A nested canvas takes its scale from the root,
 * so a whole hierarchy shares one factor. Canvases join UISystem when enabled and leave it when
 * disabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace tl {

float Canvas::scaleFactor() const {
    if (!isRootCanvas())
        if (Canvas* root = rootCanvas(); root && root != this) return root->scaleFactor();
    // A missing or disabled scaler falls back to the factor set by hand.
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ScaleFor(screenSize()) : ownScaleFactor_;
    // Zero, negative, infinite and NaN factors become 1, so callers can divide by the result.
    return s > 1e-6f && std::isfinite(s) ? s : 1.0f;
}

Vec2 Canvas::screenSize() const {
    const SettingsState& st = Engine::Current().settings;
    return {static_cast<float>(std::max(1, st.screenWidth)), static_cast<float>(std::max(1, st.screenHeight))};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Keeps walking after a match so the topmost enabled canvas wins; with none above, the canvas
    // is its own root.
    const Canvas* found = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return const_cast<Canvas*>(found);
}

void Canvas::Awake() {
    rectTransform();
    UISystem::Get();
}

void Canvas::OnEnable() { UISystem::Get().AddCanvas(this); }
void Canvas::OnDisable() { UISystem::Get().RemoveCanvas(this); }

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // With a 1024x576 reference on a 2048x864 screen, rw is 2 and rh is 1.5: Expand gives 1.5 and
    // Shrink gives 2.
    float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchByOrientation: return screen.x >= screen.y ? rh : rw;
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = Mathf::Clamp01(matchWidthOrHeight);
            // Blending logarithms treats doubling and halving evenly: ratios 2 and 0.5 at m = 0.5
            // give 1, where a plain average would give 1.25.
            float logScale = std::log2(rw) * (1.0f - m) + std::log2(rh) * m;
            return std::exp2(logScale);
        }
    }
}

GroupState GroupStateOf(const GameObject* object) {
    GroupState s;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Noted here but acted on after the loop, so other groups on the same object still
            // count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace tl
