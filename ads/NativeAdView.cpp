/*
 * Shows one native ad and reports what the player does with it. State (item, config, layout,
 * pictures) is kept apart from the widgets, and ApplyToWidgets redraws everything from it. ShowAd
 * resets, stores the first ad, draws it, requests its pictures and reports the showing; pictures
 * arrive later through a callback that a generation counter guards. Closing resets the same state,
 * and the click handlers do nothing unless an ad is showing.
 */
#include "ads/NativeAdView.h"

#include "ads/ClientIdeSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/publisher/ImageDownloader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {
void SetActive(const tl::Ref<tl::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
void SetText(const tl::Ref<tl::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

void NativeAdView::Start() {
    if (scaler) {
        const bool landscape = tl::Screen::width() >= tl::Screen::height();
        scaler->uiScaleMode = tl::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = landscape ? tl::Vec2{1024.0f, 576.0f} : tl::Vec2{576.0f, 1024.0f};
        scaler->screenMatchMode = tl::CanvasScaler::ScreenMatchMode::MatchByOrientation;
    }
    // Missing buttons are skipped, so a view may be authored with only some of them.
    auto wire = [this](const tl::Ref<tl::Button>& button, void (NativeAdView::*handler)()) {
        if (button) button->onClick.AddListener(this, [this, handler] { (this->*handler)(); });
    };
    wire(adBtn, &NativeAdView::OnAdClick);
    wire(bgBtn, &NativeAdView::OnBgClick);
    wire(textBtn, &NativeAdView::OnTextClick);
    wire(downloadBtn, &NativeAdView::OnDownloadClick);
    wire(closeBtn, &NativeAdView::OnCloseClick);
    // Draws whatever state exists by now: hidden by default, or the ad if ShowAd ran before Start.
    ApplyToWidgets();
}

// Can be repeated at will, since it only copies state to widgets. It sends no reports and starts
// no downloads.
void NativeAdView::ApplyToWidgets() {
    SetActive(adGroup, showing_);
    SetActive(smallGroup, showing_ && layout_ == NativeAdLayout::SmallPicture);
    SetActive(largeGroup, showing_ && layout_ == NativeAdLayout::LargePicture);
    SetActive(videoGroup, showing_ && layout_ == NativeAdLayout::VideoPicture);
    SetActive(threeGroup, showing_ && layout_ == NativeAdLayout::ThreePictures);
    SetText(sourceText, item_.source);
    SetText(btnText, item_.clickBtnTxt);
    SetText(titleText, item_.title);
    if (closeBtn) {
        auto* rt = closeBtn->rectTransform();
        rt->SetSizeDelta({static_cast<float>(config_.closeBtnWidth), static_cast<float>(config_.closeBtnHeight)});
        rt->SetAnchoredPosition({static_cast<float>(config_.closePosX), static_cast<float>(config_.closePosY)});
        if (tl::Graphic* g = closeBtn->graphic()) {
            tl::Color c = g->color;
            c.a = config_.isTest ? 1.0f : 0.0f;  // still clickable when transparent
            g->color = c;
        }
    }
    // Images of all layouts are cleared, not just the current one's, so that no picture of an
    // earlier ad with another layout lingers. The loop after this puts back the pictures already
    // loaded.
    for (auto* image : {smallPicture.get(), largePicture.get(), videoPicture.get(), threePictures[0].get(),
                        threePictures[1].get(), threePictures[2].get()})
        if (image) {
            image->texture = nullptr;
            image->SetEnabled(false);
        }
    for (int slot = 0; slot < kPictureSlots; ++slot) ApplyPicture(slot);
}

// Maps a picture slot to its widget in the current layout. Null means the layout has no such slot
// or the widget is not set, and ApplyPicture then does nothing.
tl::RawImage* NativeAdView::PictureImage(int slot) const {
    switch (layout_) {
        case NativeAdLayout::SmallPicture: return slot == 0 ? smallPicture.get() : nullptr;
        case NativeAdLayout::LargePicture: return slot == 0 ? largePicture.get() : nullptr;
        case NativeAdLayout::VideoPicture: return slot == 0 ? videoPicture.get() : nullptr;
        case NativeAdLayout::ThreePictures: return slot < 3 ? threePictures[static_cast<size_t>(slot)].get() : nullptr;
        case NativeAdLayout::None: return nullptr;
    }
    return nullptr;
}

void NativeAdView::ApplyPicture(int slot) {
    tl::RawImage* image = PictureImage(slot);
    if (!image) return;
    const auto& texture = pictures_[static_cast<size_t>(slot)];
    image->texture = texture;
    // The image stays disabled until its texture is there, so an empty one is not drawn.
    image->SetEnabled(texture != nullptr);
}

void NativeAdView::ResetView() {
    // Makes every picture request still under way stale. A request made at generation 5 finds 6
    // when it answers and is dropped, so it cannot land in the next ad.
    ++generation_;
    showing_ = false;
    item_ = {};
    config_ = {};
    layout_ = NativeAdLayout::None;
    pictureUrls_ = {};
    pictures_ = {};
    ApplyToWidgets();
}

void NativeAdView::ShowAd(const NativeAdData& data) {
    // Runs before the data check, so data without an ad still closes the ad shown before.
    ResetView();
    if (data.adList.empty()) {  // the parser refuses these; a caller building data by hand may not
        tl::Debug::LogError("native ad: no ad in the data");
        return;
    }
    item_ = data.adList.front();
    config_ = data.config;
    layout_ = LayoutForCreativeType(item_.creativeType);
    const auto& urls = item_.imgUrlList;
    // Three pictures for the three-picture layout, none for None, one for the rest. With three
    // wanted and two addresses given, the third slot stays empty with a warning and the ad is
    // shown anyway.
    const size_t wanted = layout_ == NativeAdLayout::ThreePictures ? 3 : layout_ == NativeAdLayout::None ? 0 : 1;
    for (size_t i = 0; i < wanted; ++i) {
        if (i < urls.size()) pictureUrls_[i] = urls[i];
        else tl::Debug::LogWarning("native ad " + item_.adId + ": its layout's picture " + std::to_string(i + 1) +
                                   " has no address");
    }
    // Called with item, config and layout already set, but before the ad counts as showing and
    // before the widgets are redrawn.
    OnAdData(data);
    showing_ = true;
    ApplyToWidgets();
    // Requested only after the state is in place, so a loader that answers immediately finds the
    // right layout and generation.
    for (size_t slot = 0; slot < pictureUrls_.size(); ++slot)
        if (!pictureUrls_[slot].empty()) RequestPicture(static_cast<int>(slot), pictureUrls_[slot]);
    // Sent without waiting for the pictures, and even when the ad has no id.
    Report("reportAdShow", false);
}

void NativeAdView::RequestPicture(int slot, const std::string& url) {
    // The callback can outlive the view, so it holds a Ref and checks it before touching any
    // member.
    tl::Ref<NativeAdView> self(this);
    const uint64_t generation = generation_;
    PictureDone done = [self, slot, generation](std::shared_ptr<tl::Texture> texture) {
        NativeAdView* view = self.get();
        if (!view || view->generation_ != generation || !texture) return;  // gone, replaced, or failed (logged)
        view->pictures_[static_cast<size_t>(slot)] = std::move(texture);
        view->ApplyPicture(slot);
    };
    // A loader set on the view replaces the engine's downloader; both paths end in the same
    // guarded callback.
    if (pictureLoader) {
        pictureLoader(url, std::move(done));
        return;
    }
    tl::ImageDownloader::Of(tl::Engine::Current())
        .Download(url, [done = std::move(done)](const tl::ImageDownloadResult& r) { done(r.texture); });
}

void NativeAdView::Report(std::string_view what, bool onlyWithId) {
    // Clicks and downloads are pointless to the service without an id, so those callers ask for
    // this check.
    if (onlyWithId && item_.adId.empty()) return;
    ClientIdeSystem::Control(std::string(ReportPrefix()) + std::string(what), item_.adId);
}

void NativeAdView::OnAdClick() {
    if (showing_) Report("reportAdClick", true);
}

void NativeAdView::OnBgClick() {
    // A background click counts only if the ad's config allows it; otherwise it is ignored and
    // does not close the ad.
    if (showing_ && config_.closeBgBtn) Report("reportAdClick", true);
}

void NativeAdView::OnTextClick() {
    if (showing_ && config_.isTextBtn) Report("reportAdClick", true);
}

void NativeAdView::OnDownloadClick() {
    if (showing_) Report("startDownload", true);
}

void NativeAdView::OnCloseClick() {
    if (!showing_) return;
    // Copied first because ResetView empties the item. Resetting before the command also means a
    // second click during the send finds nothing showing and is not reported twice.
    const std::string adId = item_.adId;
    ResetView();
    ClientIdeSystem::Control(std::string(ReportPrefix()) + "reportAdclose", adId);
}

// Hides the ad and drops its pending pictures just as the close button does, but sends the service
// nothing.
void NativeAdView::CloseWithoutReport() { ResetView(); }
