/*
 * Collects a graphic's mesh as vertices, indices and segments, where a segment is a run of indices
 * drawn with one texture. The default mesh is one quad over the rectangle. The rest runs the tint
 * fade: CrossFadeColor stores both end colours and registers with UISystem, TickFade moves the
 * tint along, and OnDisable cuts the fade short. A positive fadeDuration_ is what marks a fade as
 * running.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace tl {

void VertexHelper::Clear() {
    vertices.clear();
    indices.clear();
    segments.clear();
}

// A segment that has no triangles yet is retargeted, so switching textures twice in a row leaves
// no empty run behind.
void VertexHelper::SetTexture(const Texture* texture) {
    if (!segments.empty() && segments.back().texture == texture) return;
    if (!segments.empty() && segments.back().indexCount == 0) {
        segments.back().texture = texture;
        return;
    }
    segments.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
}

uint32_t VertexHelper::AddVert(Vec2 position, Color color, Vec2 uv) {
    vertices.push_back({position, uv, color});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void VertexHelper::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Triangles added before SetTexture get a segment with a null texture.
    if (segments.empty()) segments.push_back({nullptr, static_cast<uint32_t>(indices.size()), 0});
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    segments.back().indexCount += 3;
}

void VertexHelper::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    uint32_t i0 = AddVert(min, color, uvMin);
    uint32_t i1 = AddVert({min.x, max.y}, color, {uvMin.x, uvMax.y});
    uint32_t i2 = AddVert(max, color, uvMax);
    uint32_t i3 = AddVert({max.x, min.y}, color, {uvMax.x, uvMin.y});
    AddTriangle(i0, i1, i2);
    AddTriangle(i2, i3, i0);
}

void Graphic::PopulateMesh(VertexHelper& vh, const MeshContext&) {
    Rect r = rectTransform()->rect();
    vh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, color);
}

// The tint is left out, so a running fade does not alter the digest.
uint64_t Graphic::StateHash() const {
    uint64_t h = HashColor(0x9a, color);
    return HashMix(h, reinterpret_cast<uintptr_t>(mainTexture()));
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Color to = target;
    // Channels that are not faded take the current tint as their target, so the interpolation
    // leaves them as they are.
    if (!useRGB) to = {tint_.r, tint_.g, tint_.b, target.a};
    if (!useAlpha) to.a = tint_.a;
    if (duration <= 0 || !isActiveAndEnabled()) {
        tint_ = to;
        if (fadeDuration_ > 0) UISystem::Get().RemoveFading(this);
        fadeDuration_ = 0;
        return;
    }
    // Starting from the current tint lets a new fade take over a half-finished one without a jump.
    fadeFrom_ = tint_;
    fadeTo_ = to;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeRealTime_ = ignoreTimeScale;
    UISystem::Get().AddFading(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor({tint_.r, tint_.g, tint_.b, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::TickFade(float deltaTime, float unscaledDeltaTime) {
    if (fadeDuration_ <= 0) return;
    fadeElapsed_ += fadeRealTime_ ? unscaledDeltaTime : deltaTime;
    float t = Mathf::Clamp01(fadeElapsed_ / fadeDuration_);
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    // Only ends the fade for fading(); this method does not deregister from UISystem.
    if (t >= 1.0f) fadeDuration_ = 0;
}

Canvas* Graphic::canvas() const {
    // Starts at the object's own transform and passes over disabled canvases.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

// Jumps to the target colour, so a graphic hidden halfway through a fade does not come back with a
// tint in between.
void Graphic::OnDisable() {
    if (fadeDuration_ <= 0) return;
    tint_ = fadeTo_;
    fadeDuration_ = 0;
    UISystem::Get().RemoveFading(this);
}

}  // namespace tl
