#pragma once
// Text in the 3D world (labels, floating numbers), laid out by the interface's font library and drawn
// as alpha-blended glyph quads in the object's XY plane, readable from -Z like a quad. A line is
// characterSize * fontSize / 10 world units tall.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Font.h"

namespace tl {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component, public MeshSource {
public:
    std::string text;
    int fontSize = 10;
    float characterSize = 1.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor anchor = TextAnchor::UpperLeft;      // which point of the text block sits at the transform
    TextAlignment alignment = TextAlignment::Left;  // of lines against each other
    float lineSpacing = 1.0f;
    bool richText = true;
    Color color = Color::white();

    // Size of the laid-out block in local units (after the next rebuild).
    Vec2 size();
    // The glyph meshes, one per atlas page, rebuilt when the text or its settings change.
    struct Part {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    const std::vector<Part>& parts();

    void CollectMeshes(std::vector<MeshDraw>& out) override;
    const GameObject* meshOwner() const override { return gameObject(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rebuild();
    uint64_t Key() const;
    std::vector<Part> parts_;
    TextLayout layout_;
    Vec2 size_{};
    uint64_t builtKey_ = 0;
    bool built_ = false;
};

}  // namespace tl
