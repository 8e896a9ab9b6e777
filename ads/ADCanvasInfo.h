#pragma once
// The native ad view: one per scene, filled by the service's "callNaviteData".

#include "ads/NativeAdView.h"

class ADCanvasInfo : public NativeAdView {
public:
    static ADCanvasInfo* Instance();  // the scene's view, or null
    // The view with its default layout on its own canvas (what its template holds).
    static ADCanvasInfo* Create(tl::Transform* parent = nullptr);

    void Awake() override;
    void OnDestroy() override;

protected:
    std::string_view ReportPrefix() const override { return ""; }
};
