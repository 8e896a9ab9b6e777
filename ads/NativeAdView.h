#pragma once
// What the native ad view and its icon variant share: filling the view from the service's data,
// choosing the picture layout by creative type, fetching the pictures, and the reports of showing,
// clicks, download and closing.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/NativeAdData.h"
#include "engine/core/Component.h"

namespace tl {
class Button;
class CanvasScaler;
class GameObject;
class RawImage;
class RectTransform;
class Text;
struct Texture;
}  // namespace tl

class NativeAdView : public tl::Component {
public:
    // Picture slots: the small, large or video picture uses slot 0, three pictures use 0 to 2; the
    // icon variant's mini picture is slot 3.
    static constexpr int kPictureSlots = 4;
    static constexpr int kMiniSlot = 3;

    using PictureDone = std::function<void(std::shared_ptr<tl::Texture>)>;
    // Fetches a picture; the default downloads it. The result arrives on the main thread, later.
    std::function<void(const std::string& url, PictureDone done)> pictureLoader;

    // Widgets (authored; any may be missing, the view then keeps its state only).
    tl::Ref<tl::CanvasScaler> scaler;
    tl::Ref<tl::GameObject> adGroup;  // shown while an ad is up
    tl::Ref<tl::GameObject> smallGroup, largeGroup, videoGroup, threeGroup;
    tl::Ref<tl::RawImage> smallPicture, largePicture, videoPicture;
    std::array<tl::Ref<tl::RawImage>, 3> threePictures;
    tl::Ref<tl::Text> sourceText, btnText, titleText;
    tl::Ref<tl::Button> adBtn, bgBtn, textBtn, downloadBtn, closeBtn;

    void Start() override;  // scales the canvas, wires the buttons

    // The ad being shown.
    bool isShowing() const { return showing_; }
    const NativeAdItem& item() const { return item_; }
    const NativeAdConfig& config() const { return config_; }
    NativeAdLayout layout() const { return layout_; }
    const std::string& pictureUrl(int slot) const { return pictureUrls_[static_cast<size_t>(slot)]; }
    const std::shared_ptr<tl::Texture>& picture(int slot) const { return pictures_[static_cast<size_t>(slot)]; }

    // New data from the service: reset, fill, lay out, fetch the pictures, show and report the show.
    void ShowAd(const NativeAdData& data);
    void OnAdClick();        // the ad itself
    void OnBgClick();        // the background: an ad click when the config says so
    void OnTextClick();      // the text group: an ad click when the config says so
    void OnDownloadClick();
    void OnCloseClick();     // hides, resets and reports the close
    void CloseWithoutReport();
    void ResetView();

protected:
    virtual std::string_view ReportPrefix() const = 0;  // "" or "icon_"
    virtual void OnAdData(const NativeAdData& /*data*/) {}
    // The widgets follow the state.
    virtual void ApplyToWidgets();
    virtual tl::RawImage* PictureImage(int slot) const;  // the image showing a slot in the current layout
    void ApplyPicture(int slot);
    void Report(std::string_view what, bool onlyWithId);
    void RequestPicture(int slot, const std::string& url);

    bool showing_ = false;
    NativeAdItem item_;
    NativeAdConfig config_;
    NativeAdLayout layout_ = NativeAdLayout::None;
    std::array<std::string, kPictureSlots> pictureUrls_;
    std::array<std::shared_ptr<tl::Texture>, kPictureSlots> pictures_;
    uint64_t generation_ = 0;  // a picture that arrives after a reset belongs to an older ad
};
