/*
 * Turns a string and its settings into glyph quads, one mesh and material per font atlas page, and
 * lists them as draws while the component is enabled. The fields are public and send no notice of
 * a change, so readers go through parts(), which compares a hash of them with the one from the
 * last build and calls Rebuild when they differ. Rebuild lays the text out in font units, shifts
 * it so the anchor falls on the origin, scales it to local units and refills the meshes.
 */
#include "engine/render/text/TextMesh.h"

#include <cstring>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace tl {

namespace {
constexpr float kRasterPixelsPerEm = 48.0f;  // glyphs are rasterised this big whatever the world size

// The running hash feeds back into itself through the shifts, so the order of the calls counts:
// two settings that swap values give another key.
void Mix(uint64_t& h, uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}
}  // namespace

// A setting that changes the layout or the look has to be mixed in here, or editing it would leave
// the old meshes in place.
uint64_t TextMesh::Key() const {
    uint64_t h = std::hash<std::string>()(text);
    Mix(h, static_cast<uint64_t>(fontSize));
    Mix(h, Bits(characterSize));
    Mix(h, static_cast<uint64_t>(fontStyle));
    Mix(h, static_cast<uint64_t>(anchor));
    Mix(h, static_cast<uint64_t>(alignment));
    Mix(h, Bits(lineSpacing));
    Mix(h, richText ? 1u : 0u);
    Mix(h, Bits(color.r));
    Mix(h, Bits(color.g));
    Mix(h, Bits(color.b));
    Mix(h, Bits(color.a));
    return h;
}

void TextMesh::Rebuild() {
    // Set before the early return below, so empty text counts as built and is not rebuilt on each
    // query.
    built_ = true;
    builtKey_ = Key();
    for (Part& p : parts_) p.mesh->Clear();
    size_ = {};
    if (text.empty() || fontSize <= 0) return;

    FontLibrary& fonts = FontLibrary::Get();
    TextGenerationSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.fontStyle = fontStyle;
    // Laid out against a zero-sized box: lines hang below its top edge, aligned on x = 0.
    s.alignment = alignment == TextAlignment::Left ? TextAnchor::UpperLeft
                  : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                       : TextAnchor::UpperRight;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.color = color;
    s.extents = {0, 0};
    // Font size 10 gives 48 / 10 = 4.8 pixels per layout unit, so an em of 10 units is rasterised
    // at 48 pixels.
    s.pixelsPerUnit = kRasterPixelsPerEm / static_cast<float>(fontSize);
    fonts.Generate(text, s, layout_);

    const float scale = characterSize * 0.1f;
    size_ = layout_.size * scale;
    // The block spans x in [left, left + width] and y in [-height, 0] in layout units.
    const float w = layout_.size.x, h = layout_.size.y;
    const float left = alignment == TextAlignment::Left ? 0.0f : (alignment == TextAlignment::Center ? -w * 0.5f : -w);
    // Relies on TextAnchor running in rows of three, left to right and top to bottom. Value 4
    // gives column 1, row 1; with left-aligned text and a block of 40 by 20 the origin is (20,
    // -10), its centre.
    const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const Vec2 origin{left + w * 0.5f * static_cast<float>(col), -h * 0.5f * static_cast<float>(row)};

    for (const GlyphQuad& q : layout_.quads) {
        Part* part = nullptr;
        for (Part& p : parts_)
            if (p.material->mainTexture.get() == q.texture) part = &p;
        if (!part) {
            std::shared_ptr<Texture> page;
            // The quad has only a raw pointer to its page; the shared one is looked up so that the
            // material keeps the texture alive.
            for (const auto& t : fonts.pages())
                if (t.get() == q.texture) page = t;
            if (!page) continue;
            auto material = std::make_shared<Material>();
            material->name = "3D text";
            material->mainTexture = page;
            material->lit = false;
            material->transparent = true;
            material->doubleSided = true;
            material->vertexColors = true;
            parts_.push_back({std::make_shared<Mesh>("TextMesh"), material});
            part = &parts_.back();
        }
        Mesh& m = *part->mesh;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        const Vec2 lo = (q.min - origin) * scale, hi = (q.max - origin) * scale;
        m.positions.insert(m.positions.end(), {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
        m.normals.insert(m.normals.end(), 4, Vec3{0, 0, -1});
        m.uvs.insert(m.uvs.end(), {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}});
        m.colors.insert(m.colors.end(), 4, q.color);
        // Clockwise as seen from -Z.
        m.indices.insert(m.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    // Parts that received no glyphs this time are marked as well, because their meshes were
    // emptied above.
    for (Part& p : parts_) {
        p.mesh->dynamic = true;
        p.mesh->MarkChanged();
    }
}

const std::vector<TextMesh::Part>& TextMesh::parts() {
    if (!built_ || builtKey_ != Key()) Rebuild();
    return parts_;
}

Vec2 TextMesh::size() {
    parts();
    return size_;
}

// The draws carry raw pointers to meshes and materials. Rebuild empties parts but never removes
// them, so the pointers hold for as long as this component lives.
void TextMesh::CollectMeshes(std::vector<MeshDraw>& out) {
    const Mat4& model = transform()->localToWorldMatrix();
    for (const Part& p : parts())
        if (!p.mesh->indices.empty()) out.push_back({p.mesh.get(), p.material.get(), model});
}

// The cast picks the MeshSource base of a class with two bases; OnDisable passes the same pointer
// to take the entry out again.
void TextMesh::OnEnable() { RenderWorld::Add(CurrentRenderWorld().meshSources, static_cast<MeshSource*>(this)); }
void TextMesh::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().meshSources, static_cast<MeshSource*>(this)); }

}  // namespace tl
