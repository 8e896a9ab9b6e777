#pragma once
// Image: a sprite (or plain colour) drawn simple, nine-sliced or filled (horizontal, vertical, radial).
// RawImage: any texture with a uv rectangle (render-to-texture views, downloaded pictures).

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace tl {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    float pixelsPerUnitMultiplier = 1.0f;

    void SetNativeSize();  // the sprite's size in canvas units
    void PopulateMesh(VertexHelper& vh, const MeshContext& ctx) override;
    const Texture* mainTexture() const override { return sprite ? sprite->texture.get() : nullptr; }
    std::shared_ptr<const Texture> mainTextureRef() const override { return sprite ? sprite->texture : nullptr; }
    uint64_t StateHash() const override;

    // Layout sizes: the sprite's own size (its borders for sliced images).
    float minWidth() const override;
    float minHeight() const override;
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    void GenerateSimple(VertexHelper& vh, Rect r, Vec2 uv0, Vec2 uv1) const;
    void GenerateSliced(VertexHelper& vh, Rect r, const MeshContext& ctx) const;
    void GenerateFilled(VertexHelper& vh, Rect r, Vec2 uv0, Vec2 uv1) const;
    Rect DrawingRect() const;  // the rectangle, narrowed to the sprite's aspect when asked
    float LayoutPixelsPerUnit() const;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void PopulateMesh(VertexHelper& vh, const MeshContext& ctx) override;
    const Texture* mainTexture() const override { return texture.get(); }
    std::shared_ptr<const Texture> mainTextureRef() const override { return texture; }
    uint64_t StateHash() const override;
    void SetNativeSize();
};

// The polygon of rectangle `r` inside a circular sector around `center`, from `startDegrees` sweeping
// `sweepDegrees` (negative: clockwise), as a fan: center first, then the boundary points in order.
void SectorPolygon(Rect r, Vec2 center, float startDegrees, float sweepDegrees, std::vector<Vec2>& fan);

}  // namespace tl
