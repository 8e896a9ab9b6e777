/*
 * Draws the fishing screen's pictures pixel by pixel and keeps them for reuse. A public function
 * packs its arguments into a key and passes a shading function to Paint, which returns the stored
 * sprite for that key or paints and stores a new one. The round shapes work from a distance to
 * their outline, which Edge turns into opacity.
 */
#include "scenes/fishing/HudArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

using tl::Color;
using tl::Vec2;

namespace hudart {

namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<tl::Sprite>> sprites;
};

// Paints a picture from a coverage function with one sample per pixel centre plus a soft edge.
std::shared_ptr<tl::Sprite> Paint(const std::string& key, int w, int h, const std::function<Color(Vec2 p)>& shade) {
    auto& cache = tl::Engine::Current().Global<Cache>().sprites;
    // A hit hands out the same sprite again, so changing it would change it for its other users.
    // On a miss shade runs once per pixel, 18480 times for a 420 by 44 picture.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto tex = tl::Texture::Make(w, h, Color::clear());
    tex->name = key;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, shade({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
    tex->MarkChanged();
    auto sprite = tl::Sprite::FromTexture(tex, key);
    cache[key] = sprite;
    return sprite;
}

// Opacity over a one-pixel band: 0 at half a pixel outside the outline, 0.5 on it and 1 at half a
// pixel inside.
float Edge(float distanceInside) { return tl::Mathf::Clamp01(distanceInside + 0.5f); }

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Values are cut to three decimals, so 2.5 becomes _2500. An argument that alters the picture has
// to be in the key, or a call would get another picture's sprite.
std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string k = kind;
    for (float v : values) k += "_" + std::to_string(static_cast<int>(v * 1000));
    return k;
}

}  // namespace

std::shared_ptr<tl::Sprite> Disc(int d, Color fill, Color border, float bw) {
    const float r = static_cast<float>(d) * 0.5f;
    return Paint(Key("disc", {float(d), fill.r, fill.g, fill.b, fill.a, border.r, border.g, border.b, border.a, bw}), d, d,
                 [=](Vec2 p) {
                     const float dist = Vec2::Distance(p, {r, r});
                     const float inside = r - dist;
                     Color c = inside < bw ? border : fill;
                     return WithAlpha(c, Edge(inside));
                 });
}

std::shared_ptr<tl::Sprite> Ring(int d, float width, Color color) {
    const float r = static_cast<float>(d) * 0.5f;
    return Paint(Key("ring", {float(d), width, color.r, color.g, color.b, color.a}), d, d, [=](Vec2 p) {
        const float dist = Vec2::Distance(p, {r, r});
        // The weaker of the outer and inner edge wins. With d 100 and width 10, opacity is full at
        // radius 45 and fades around 40 and 50.
        return WithAlpha(color, std::min(Edge(r - dist), Edge(dist - (r - width))));
    });
}

std::shared_ptr<tl::Sprite> Crank(int d) {
    const float r = static_cast<float>(d) * 0.5f;
    return Paint(Key("crank", {float(d)}), d, d, [=](Vec2 p) {
        const Vec2 q = p - Vec2{r, r};
        const float dist = q.magnitude();
        const Color rim{0.85f, 0.87f, 0.9f, 0.95f}, hub{0.3f, 0.32f, 0.36f, 0.95f}, knob{0.95f, 0.55f, 0.15f, 1};
        // The knob near the top of the wheel shows which way it turns.
        const float toKnob = Vec2::Distance(q, {0, r * 0.72f});
        // The knob is tested first because it overlaps the rim: it reaches from 0.56 to 0.88 of
        // the radius, and the rim starts at 0.86.
        if (toKnob < r * 0.16f) return WithAlpha(knob, Edge(r * 0.16f - toKnob));
        if (dist > r) return Color::clear();
        if (dist > r * 0.86f) return WithAlpha(rim, Edge(r - dist));
        if (dist < r * 0.2f) return hub;
        const float a = std::atan2(q.y, q.x);
        // The sine is zero every 60 degrees, giving six rays. Multiplying by dist keeps them about
        // equally wide, roughly 0.02 r to either side.
        const float spoke = std::fabs(std::sin(a * 3.0f)) * dist;  // three spokes
        if (spoke < r * 0.06f) return WithAlpha(rim, 0.9f);
        return Color{0.15f, 0.17f, 0.2f, 0.35f};
    });
}

std::shared_ptr<tl::Sprite> TensionFrame(int level) {
    const int w = 420, h = 44;
    return Paint(Key("tension", {float(level)}), w, h, [=](Vec2 p) {
        const float pad = 4;
        if (p.x < pad || p.y < pad || p.x > w - pad || p.y > h - pad) return Color{0.05f, 0.05f, 0.05f, 0.75f};
        const float cell = (static_cast<float>(w) - 2 * pad) / 10.0f;
        // A cell is 41.2 wide, so p.x 100.5 falls in cell 2, 14.1 from its left edge. Level 3
        // lights cells 0 to 2.
        const int i = static_cast<int>((p.x - pad) / cell);
        const float inCell = p.x - pad - static_cast<float>(i) * cell;
        if (inCell < 3 || inCell > cell - 3) return Color{0.05f, 0.05f, 0.05f, 0.75f};
        const float t = static_cast<float>(i) / 9.0f;
        // Two blends in a row: green to yellow up to the middle of the bar, then on to red, which
        // cell 9 reaches in full.
        Color lit = Color::Lerp(Color{0.2f, 0.85f, 0.3f, 1}, Color{0.95f, 0.85f, 0.15f, 1}, std::min(t * 2.0f, 1.0f));
        lit = Color::Lerp(lit, Color{0.95f, 0.15f, 0.1f, 1}, std::max(t * 2.0f - 1.0f, 0.0f));
        return i < level ? lit : Color{0.25f, 0.25f, 0.25f, 0.6f};
    });
}

std::shared_ptr<tl::Sprite> Plate(int w, int h, Color fill, float radius) {
    return Paint(Key("plate", {float(w), float(h), fill.r, fill.g, fill.b, fill.a, radius}), w, h, [=](Vec2 p) {
        // Measures from the nearest point of the rectangle shrunk by radius, which rounds the
        // corners and leaves the sides straight. The radius must not exceed half the shorter side,
        // or clamp gets its limits reversed.
        const float cx = std::clamp(p.x, radius, static_cast<float>(w) - radius);
        const float cy = std::clamp(p.y, radius, static_cast<float>(h) - radius);
        const float dist = Vec2::Distance(p, {cx, cy});
        return WithAlpha(fill, Edge(radius - dist));
    });
}

std::shared_ptr<tl::Sprite> Frame(int w, int h, float border) {
    return Paint(Key("frame", {float(w), float(h), border}), w, h, [=](Vec2 p) {
        const bool edge = p.x < border || p.y < border || p.x > w - border || p.y > h - border;
        return edge ? Color::white() : Color::clear();
    });
}

}  // namespace hudart
