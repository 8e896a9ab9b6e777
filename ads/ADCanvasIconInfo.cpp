#include "ads/ADCanvasIconInfo.h"

#include "engine/core/Engine.h"

ADCanvasIconInfo* ADCanvasIconInfo::Instance() { return tl::Engine::Current().Singleton<ADCanvasIconInfo>().get(); }

void ADCanvasIconInfo::Awake() {
    tl::Engine::Current().Singleton<ADCanvasIconInfo>() = this;
    ResetView();
}

void ADCanvasIconInfo::OnDestroy() {
    auto& slot = tl::Engine::Current().Singleton<ADCanvasIconInfo>();
    if (slot.get() == this) slot.reset();
}

void ADCanvasIconInfo::Placement(const IconAdLayout& layout, tl::Vec2& anchor, tl::Vec2& offset) {
    const float h = static_cast<float>(layout.horizontal_num), v = static_cast<float>(layout.vertical_num);
    if (layout.horizontal == "left") {
        anchor.x = 0.0f;
        offset.x = h;
    } else if (layout.horizontal == "right") {
        anchor.x = 1.0f;
        offset.x = -h;
    } else {
        anchor.x = 0.5f;
        offset.x = h;
    }
    if (layout.vertical == "bottom") {
        anchor.y = 0.0f;
        offset.y = v;
    } else if (layout.vertical == "top") {
        anchor.y = 1.0f;
        offset.y = -v;
    } else {
        anchor.y = 0.5f;
        offset.y = v;
    }
}

void ADCanvasIconInfo::OnAdData(const NativeAdData& data) {
    iconLayout_ = data.icon;
    if (!item_.icon.empty()) pictureUrls_[kMiniSlot] = item_.icon;
}

void ADCanvasIconInfo::SetGroupActive(bool active) {
    groupActive_ = active;
    ApplyToWidgets();
}
