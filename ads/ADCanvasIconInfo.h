#pragma once
// The icon variant of the native ad view: filled by "callIconNaviteData", placed on the screen by the
// ad's icon layout, with an extra mini picture (the ad's icon), and its group switched by the service.

#include "ads/NativeAdView.h"
#include "engine/core/Math.h"

class ADCanvasIconInfo : public NativeAdView {
public:
    static ADCanvasIconInfo* Instance();  // the scene's view, or null
    // The view with its default layout on its own canvas (what its template holds).
    static ADCanvasIconInfo* Create(tl::Transform* parent = nullptr);

    tl::Ref<tl::GameObject> miniGroup;
    tl::Ref<tl::RawImage> miniPicture;

    void Awake() override;
    void OnDestroy() override;

    const IconAdLayout& iconLayout() const { return iconLayout_; }
    // Anchor (0..1 of the screen, per axis) and offset in canvas units from the layout.
    static void Placement(const IconAdLayout& layout, tl::Vec2& anchor, tl::Vec2& offset);

    bool groupActive() const { return groupActive_; }
    void SetGroupActive(bool active);

protected:
    std::string_view ReportPrefix() const override { return "icon_"; }
    void OnAdData(const NativeAdData& data) override;
    void ApplyToWidgets() override;
    tl::RawImage* PictureImage(int slot) const override;

    IconAdLayout iconLayout_;
    bool groupActive_ = true;
};
