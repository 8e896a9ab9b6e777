#pragma once
// A text graphic: UTF-8 text with rich-text tags, laid out by the font library inside the rectangle.

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace tl {

class Text : public Graphic, public ILayoutElement {
public:
    Text();

    std::string text;
    float fontSize = 14.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    float preferredWidth() const override;   // the text unwrapped
    float preferredHeight() const override;  // the text wrapped at the current width
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

    // The layout for the current rectangle (made if out of date).
    const TextLayout& layout();
    TextGenerationSettings GenerationSettings(Vec2 extents, float pixelsPerUnit) const;

    void PopulateMesh(VertexHelper& vh, const MeshContext& ctx) override;
    uint64_t StateHash() const override;

private:
    float PixelsPerUnit() const;
    void EnsureLayout(Vec2 extents, float pixelsPerUnit);

    TextLayout layout_;
    uint64_t layoutKey_ = 0;
    bool hasLayout_ = false;
    // Preferred sizes, asked for by layout groups every frame: measured again only when the text changes.
    mutable uint64_t preferredKey_[2] = {0, 0};
    mutable float preferred_[2] = {0, 0};
    mutable bool hasPreferred_[2] = {false, false};
};

}  // namespace tl
