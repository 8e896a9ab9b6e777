/*
 * Builds the meshes of sprite images and raw textures and reports the sizes layout needs.
 * Image::PopulateMesh picks a generator by type: one quad, a nine-part grid that keeps the borders
 * unstretched, or a partial fill. Straight fills cut a quad short, while radial ones have
 * SectorPolygon clip a sector to the rectangle and draw it as a triangle fan. Both StateHash
 * overrides fold in the fields their meshes are built from, so a new field that affects drawing
 * belongs there too.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tl {

namespace {

// Converts the sprite's pixel rectangle to texture fractions: x 64 and width 32 in a texture 256
// wide give 0.25 to 0.375. Without a usable texture the full 0 to 1 range stands.
void SpriteUV(const Sprite* s, Vec2& uv0, Vec2& uv1) {
    uv0 = {0, 0};
    uv1 = {1, 1};
    if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0) return;
    float w = static_cast<float>(s->texture->width), h = static_cast<float>(s->texture->height);
    uv0 = {s->rect.x / w, s->rect.y / h};
    uv1 = {s->rect.xMax() / w, s->rect.yMax() / h};
}

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and needs the added turn to become
    // 270.
    float r = std::fmod(deg, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

}  // namespace

// Fills `fan` with the centre, the point where the start ray meets the rectangle's edge, the
// corners the sweep passes, and the point where the end ray meets the edge. Angles are in degrees,
// counterclockwise from +x with y up, and a negative sweep runs clockwise. An empty sweep or
// rectangle leaves just the centre.
void SectorPolygon(Rect r, Vec2 c, float start, float sweep, std::vector<Vec2>& fan) {
    fan.clear();
    fan.push_back(c);
    float span = std::fabs(sweep);
    if (span <= 1e-4f || r.width <= 0 || r.height <= 0) return;
    span = std::min(span, 360.0f);
    const float sign = sweep >= 0 ? 1.0f : -1.0f;
    auto hit = [&](float deg) {
        Vec2 d{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
        float t = 1e30f;
        // The nearest side the ray heads for limits its length. The 1e-6 threshold matters when
        // the centre lies on a side: cos(90 degrees) comes out as a tiny non-zero number, and
        // dividing the zero distance to that side by it would collapse the ray to the centre.
        if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
        if (t > 1e29f || t < 0) t = 0;
        return c + d * t;
    };
    fan.push_back(hit(start));
    struct Corner {
        float along;
        Vec2 p;
    };
    Corner corners[4];
    int n = 0;
    const Vec2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    for (const Vec2& p : pts) {
        Vec2 d = p - c;
        // A corner that coincides with the centre has no direction; this happens when the sector
        // turns about a corner.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float ang = std::atan2(d.y, d.x) * kRad2Deg;
        // Degrees swept before reaching this corner, in the direction of travel. Going clockwise
        // from 90, a corner at 45 is 45 along and one at 135 is 315 along.
        float along = sign > 0 ? Wrap360(ang - start) : Wrap360(start - ang);
        // Corners at either end of the sweep are left out, since the two edge hits already supply
        // those points.
        if (along > 1e-3f && along < span - 1e-3f) corners[n++] = {along, p};
    }
    // The fan must follow the sweep, or its triangles would overlap; `pts` is in a fixed order
    // that ignores the start angle.
    std::sort(corners, corners + n, [](const Corner& a, const Corner& b) { return a.along < b.along; });
    for (int i = 0; i < n; ++i) fan.push_back(corners[i].p);
    fan.push_back(hit(start + sign * span));
}

// Sprite pixels per canvas unit. A sprite at 100 with a canvas reference of 100 and a multiplier
// of 2 gives 2, so 64 pixels take up 32 units. The lower bound keeps callers from dividing by
// zero.
float Image::LayoutPixelsPerUnit() const {
    float ref = 100.0f;
    if (const Canvas* c = canvas()) ref = c->referencePixelsPerUnit;
    float ppu = sprite ? sprite->pixelsPerUnit : 100.0f;
    return std::max(1e-4f, ppu / ref * pixelsPerUnitMultiplier);
}

// Sliced and tiled images need room for their left and right borders; other types may shrink to
// nothing.
float Image::minWidth() const {
    if (!sprite || (type != Type::Sliced && type != Type::Tiled)) return 0;
    return (sprite->border.x + sprite->border.z) / LayoutPixelsPerUnit();
}

float Image::minHeight() const {
    if (!sprite || (type != Type::Sliced && type != Type::Tiled)) return 0;
    return (sprite->border.y + sprite->border.w) / LayoutPixelsPerUnit();
}

float Image::preferredWidth() const {
    if (!sprite) return 0;
    if (type == Type::Sliced || type == Type::Tiled) return minWidth();
    return sprite->rect.width / LayoutPixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!sprite) return 0;
    if (type == Type::Sliced || type == Type::Tiled) return minHeight();
    return sprite->rect.height / LayoutPixelsPerUnit();
}

void Image::SetNativeSize() {
    if (!sprite) return;
    float ppu = LayoutPixelsPerUnit();
    rectTransform()->SetSizeDelta({sprite->rect.width / ppu, sprite->rect.height / ppu});
}

// Shrinks the rectangle along one axis to the sprite's proportions and shares out the spare room
// by the pivot. A 2:1 sprite in a 100 by 100 rectangle becomes 50 high, and a pivot of 0.5 moves
// it up by 25.
Rect Image::DrawingRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    if (!preserveAspect || !sprite || sprite->rect.height <= 0 || r.height <= 0 || r.width <= 0) return r;
    float spriteRatio = sprite->rect.width / sprite->rect.height;
    float rectRatio = r.width / r.height;
    Vec2 pivot = rt->pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(VertexHelper& vh, const MeshContext& ctx) {
    Vec2 uv0, uv1;
    SpriteUV(sprite.get(), uv0, uv1);
    switch (type) {
        case Type::Sliced:
            // With no border there is nothing to keep unstretched, so a single quad over the whole
            // rectangle does.
            if (sprite && (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0)) {
                GenerateSliced(vh, rectTransform()->rect(), ctx);
                return;
            }
            GenerateSimple(vh, rectTransform()->rect(), uv0, uv1);
            return;
        case Type::Filled: GenerateFilled(vh, DrawingRect(), uv0, uv1); return;
        case Type::Simple:
        case Type::Tiled:
        default: GenerateSimple(vh, DrawingRect(), uv0, uv1); return;
    }
}

void Image::GenerateSimple(VertexHelper& vh, Rect r, Vec2 uv0, Vec2 uv1) const {
    vh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, uv0, uv1, color);
}

void Image::GenerateSliced(VertexHelper& vh, Rect r, const MeshContext& ctx) const {
    const Sprite& s = *sprite;
    // Same formula as LayoutPixelsPerUnit, but the reference value comes from the mesh context.
    float ppu = std::max(1e-4f, s.pixelsPerUnit / ctx.referencePixelsPerUnit * pixelsPerUnitMultiplier);
    Vec4 b{s.border.x / ppu, s.border.y / ppu, s.border.z / ppu, s.border.w / ppu};
    // Borders wider than the rectangle shrink together.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each. The middle column is then
        // left with no width and is skipped below.
        float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    Vec2 uv0, uv1;
    SpriteUV(&s, uv0, uv1);
    float tw = s.texture && s.texture->width > 0 ? static_cast<float>(s.texture->width) : s.rect.width;
    float th = s.texture && s.texture->height > 0 ? static_cast<float>(s.texture->height) : s.rect.height;
    if (tw <= 0 || th <= 0) return;
    const float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
    // Texture cuts use the border in sprite pixels, not the scaled `b`, so a shrunken border still
    // shows its whole strip of the sprite.
    const float us[4] = {uv0.x, (s.rect.x + s.border.x) / tw, (s.rect.xMax() - s.border.z) / tw, uv1.x};
    const float vs[4] = {uv0.y, (s.rect.y + s.border.y) / th, (s.rect.yMax() - s.border.w) / th, uv1.y};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (!fillCenter && i == 1 && j == 1) continue;
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            vh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
}

void Image::GenerateFilled(VertexHelper& vh, Rect r, Vec2 uv0, Vec2 uv1) const {
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.001f || r.width <= 0 || r.height <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vec2 p0{r.x, r.y}, p1{r.xMax(), r.yMax()}, t0 = uv0, t1 = uv1;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        bool fromEnd = fillOrigin == 1;
        // References to the chosen axis let one piece of code serve both directions. The lengths
        // must be read before either end is moved.
        float& lo = axis == 0 ? p0.x : p0.y;
        float& hi = axis == 0 ? p1.x : p1.y;
        float& ulo = axis == 0 ? t0.x : t0.y;
        float& uhi = axis == 0 ? t1.x : t1.y;
        float len = hi - lo, ulen = uhi - ulo;
        if (fromEnd) {
            // Position and texture coordinate are cut by the same share, so the image is cropped,
            // not squeezed: 0.25 of a width of 200 keeps the last 50 units and the last quarter of
            // the texture.
            lo = hi - len * amount;
            ulo = uhi - ulen * amount;
        } else {
            hi = lo + len * amount;
            uhi = ulo + ulen * amount;
        }
        vh.AddQuad(p0, p1, t0, t1, color);
        return;
    }
    Vec2 c;
    float start, sweep;
    const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax(), cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    if (fillMethod == FillMethod::Radial360) {
        static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        c = {cx, cy};
        start = kStart[std::clamp(fillOrigin, 0, 3)];
        // Angles grow counterclockwise, hence the negative clockwise sweep. Origin 2 at 0.25
        // clockwise runs from 90 to 0, the top right quarter.
        sweep = (fillClockwise ? -360.0f : 360.0f) * amount;
    } else if (fillMethod == FillMethod::Radial180) {
        const Vec2 centers[4] = {{cx, y0}, {x0, cy}, {cx, y1}, {x1, cy}};  // bottom, left, top, right
        static constexpr float kInward[4] = {90, 0, -90, 180};
        int o = std::clamp(fillOrigin, 0, 3);
        c = centers[o];
        // The half turn starts a quarter turn to one side of the inward direction. From the
        // bottom, clockwise, that is 90 + 90 = 180, sweeping over the top towards 0.
        start = fillClockwise ? kInward[o] + 90 : kInward[o] - 90;
        sweep = (fillClockwise ? -180.0f : 180.0f) * amount;
    } else {
        const Vec2 centers[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};  // bottom-left, top-left, top-right, bottom-right
        static constexpr float kInward[4] = {45, -45, -135, 135};
        int o = std::clamp(fillOrigin, 0, 3);
        c = centers[o];
        // Here the inward direction is the diagonal, so 45 degrees either way lies along a side:
        // bottom-left clockwise starts at 90 and ends at 0 when full.
        start = fillClockwise ? kInward[o] + 45 : kInward[o] - 45;
        sweep = (fillClockwise ? -90.0f : 90.0f) * amount;
    }
    // Kept between calls to reuse its memory; SectorPolygon clears it first.
    thread_local std::vector<Vec2> fan;
    SectorPolygon(r, c, start, sweep, fan);
    if (fan.size() < 3) return;
    const Vec2 base{r.x, r.y}, size{r.width, r.height};
    const uint32_t first = static_cast<uint32_t>(vh.vertices.size());
    for (const Vec2& p : fan) {
        // Texture coordinates follow each point's place in the full rectangle, so the sector
        // uncovers the image without warping it.
        Vec2 t{(p.x - base.x) / size.x, (p.y - base.y) / size.y};
        vh.AddVert(p, color, Lerp2(uv0, uv1, t));
    }
    // Point 0 is the centre shared by all triangles, and `first` skips vertices already in the
    // helper. Five points give three triangles.
    for (uint32_t i = 1; i + 1 < fan.size(); ++i) vh.AddTriangle(first, first + i, first + i + 1);
}

uint64_t Image::StateHash() const {
    uint64_t h = HashColor(0x1a, color);
    h = HashMix(h, reinterpret_cast<uintptr_t>(sprite.get()));
    // The sprite's contents count as well as its address, so editing the rectangle or border of
    // the same sprite changes the digest.
    if (sprite) {
        h = HashMix(h, reinterpret_cast<uintptr_t>(sprite->texture.get()));
        h = HashFloat(HashFloat(HashFloat(HashFloat(h, sprite->rect.x), sprite->rect.y), sprite->rect.width), sprite->rect.height);
        h = HashFloat(HashFloat(HashFloat(HashFloat(h, sprite->border.x), sprite->border.y), sprite->border.z), sprite->border.w);
    }
    // Small fields are packed into separate bits of one word; the mask confines the origin to bits
    // 8 to 10, clear of the flags from bit 12 up.
    h = HashMix(h, static_cast<uint64_t>(type) | (static_cast<uint64_t>(fillMethod) << 4) |
                       (static_cast<uint64_t>(fillOrigin & 7) << 8) | (uint64_t{preserveAspect} << 12) |
                       (uint64_t{fillCenter} << 13) | (uint64_t{fillClockwise} << 14));
    h = HashFloat(h, fillAmount);
    return HashFloat(h, pixelsPerUnitMultiplier);
}

void RawImage::PopulateMesh(VertexHelper& vh, const MeshContext&) {
    Rect r = rectTransform()->rect();
    vh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {uvRect.x, uvRect.y}, {uvRect.xMax(), uvRect.yMax()}, color);
}

uint64_t RawImage::StateHash() const {
    uint64_t h = HashColor(0x2b, color);
    h = HashMix(h, reinterpret_cast<uintptr_t>(texture.get()));
    return HashFloat(HashFloat(HashFloat(HashFloat(h, uvRect.x), uvRect.y), uvRect.width), uvRect.height);
}

// One unit per texture pixel, scaled by the part shown: a texture 256 wide with a uvRect width of
// 0.5 gives 128. Pixels per unit play no part here, unlike in Image.
void RawImage::SetNativeSize() {
    if (!texture) return;
    rectTransform()->SetSizeDelta({static_cast<float>(texture->width) * uvRect.width,
                                   static_cast<float>(texture->height) * uvRect.height});
}

}  // namespace tl
