/*
 * Turns a string and its style fields into glyph quads and preferred sizes by way of FontLibrary.
 * Results are cached behind hash keys built on StateHash, so the public fields can be written
 * directly and a change is noticed at the next request. The mesh and the layout() accessor share
 * one cached layout.
 */
#include "engine/ui/Text.h"

#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tl {

Text::Text() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

float Text::PixelsPerUnit() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

TextGenerationSettings Text::GenerationSettings(Vec2 extents, float pixelsPerUnit) const {
    TextGenerationSettings s;
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.resizeTextForBestFit = resizeTextForBestFit;
    s.resizeTextMinSize = resizeTextMinSize;
    s.resizeTextMaxSize = resizeTextMaxSize;
    s.color = color;
    s.extents = extents;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

// Covers the text and each style field that GenerationSettings copies. A new field has to go into
// both, or the caches here and the canvas's draw list stay stale when it changes.
uint64_t Text::StateHash() const {
    uint64_t h = HashMix(0x7e, std::hash<std::string_view>()(text));
    h = HashColor(h, color);
    h = HashFloat(h, fontSize);
    h = HashFloat(h, lineSpacing);
    // Packs the small fields into separate bits, so style and alignment must each stay below 16
    // and the overflow modes below 2. Rich text and best fit both on add 1024 + 2048 = 3072.
    h = HashMix(h, static_cast<uint64_t>(fontStyle) | (static_cast<uint64_t>(alignment) << 4) |
                       (static_cast<uint64_t>(horizontalOverflow) << 8) | (static_cast<uint64_t>(verticalOverflow) << 9) |
                       (uint64_t{supportRichText} << 10) | (uint64_t{resizeTextForBestFit} << 11));
    // The multiplier keeps swapped sizes apart: 10 and 40 give 10000070, while 40 and 10 give
    // 40000130.
    h = HashMix(h, static_cast<uint64_t>(resizeTextMinSize) * 1000003u + static_cast<uint64_t>(resizeTextMaxSize));
    return h;
}

void Text::EnsureLayout(Vec2 extents, float pixelsPerUnit) {
    uint64_t key = HashFloat(HashFloat(HashFloat(StateHash(), extents.x), extents.y), pixelsPerUnit);
    if (hasLayout_ && key == layoutKey_) return;
    FontLibrary::Get().Generate(text, GenerationSettings(extents, pixelsPerUnit), layout_);
    layoutKey_ = key;
    hasLayout_ = true;
}

const TextLayout& Text::layout() {
    Rect r = rectTransform()->rect();
    EnsureLayout({r.width, r.height}, PixelsPerUnit());
    return layout_;
}

void Text::PopulateMesh(VertexHelper& vh, const MeshContext& ctx) {
    Rect r = rectTransform()->rect();
    EnsureLayout({r.width, r.height}, ctx.scaleFactor);
    const Vec2 origin{r.x, r.y};
    // Quads are relative to the rectangle's corner: with the origin at (-50, -20), a corner at (3,
    // 4) lands at (-47, -16).
    for (const GlyphQuad& q : layout_.quads) {
        vh.SetTexture(q.texture);
        vh.AddQuad(q.min + origin, q.max + origin, q.uvMin, q.uvMax, q.color);
    }
}

float Text::preferredWidth() const {
    float ppu = PixelsPerUnit();
    // The rectangle is left out of this key, so resizing alone does not measure the width again.
    uint64_t key = HashFloat(StateHash(), ppu);
    if (!hasPreferred_[0] || key != preferredKey_[0]) {
        Rect r = rectTransform()->rect();
        preferred_[0] = FontLibrary::Get().PreferredWidth(text, GenerationSettings({r.width, r.height}, ppu));
        preferredKey_[0] = key;
        hasPreferred_[0] = true;
    }
    return preferred_[0];
}

float Text::preferredHeight() const {
    float ppu = PixelsPerUnit();
    Rect r = rectTransform()->rect();
    uint64_t key = HashFloat(HashFloat(StateHash(), ppu), r.width);  // wrapping depends on the width
    if (!hasPreferred_[1] || key != preferredKey_[1]) {
        preferred_[1] = FontLibrary::Get().PreferredHeight(text, GenerationSettings({r.width, r.height}, ppu));
        preferredKey_[1] = key;
        hasPreferred_[1] = true;
    }
    return preferred_[1];
}

}  // namespace tl
