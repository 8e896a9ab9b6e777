/*
 * Start makes the image a 360-degree radial fill, and Update then refreshes it.
 */
#include "fishing/BindCircleForImage.h"

#include <algorithm>

#include "engine/ui/Image.h"

void BindCircleForImage::Start() {
    if (!CircleImage) return;
    CircleImage->type = tl::Image::Type::Filled;
    CircleImage->fillMethod = tl::Image::FillMethod::Radial360;
    CircleImage->fillOrigin = 0;
}

void BindCircleForImage::Update() {
    if (!CircleImage) return;
    // Keeps a sliver at 0; the colour uses the raw value.
    CircleImage->fillAmount = std::max(value, 0.001f);
    current = tl::Color::Lerp(start, end, value);
    CircleImage->color = current;
}
