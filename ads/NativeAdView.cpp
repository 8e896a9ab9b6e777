#include "ads/NativeAdView.h"

#include "ads/ClientIdeSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/publisher/ImageDownloader.h"
#include "engine/render/Texture.h"

void NativeAdView::ResetView() {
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
    ResetView();
    if (data.adList.empty()) {  // the parser refuses these; a caller building data by hand may not
        tl::Debug::LogError("native ad: no ad in the data");
        return;
    }
    item_ = data.adList.front();
    config_ = data.config;
    layout_ = LayoutForCreativeType(item_.creativeType);
    const auto& urls = item_.imgUrlList;
    const int wanted = layout_ == NativeAdLayout::ThreePictures ? 3 : layout_ == NativeAdLayout::None ? 0 : 1;
    for (int i = 0; i < wanted; ++i) {
        if (static_cast<size_t>(i) < urls.size()) pictureUrls_[static_cast<size_t>(i)] = urls[static_cast<size_t>(i)];
        else tl::Debug::LogWarning("native ad " + item_.adId + ": picture " + std::to_string(i + 1) + " of its layout is missing");
    }
    OnAdData(data);
    showing_ = true;
    ApplyToWidgets();
    for (int slot = 0; slot < kPictureSlots; ++slot)
        if (!pictureUrls_[static_cast<size_t>(slot)].empty()) RequestPicture(slot, pictureUrls_[static_cast<size_t>(slot)]);
    Report("reportAdShow", false);
}

void NativeAdView::RequestPicture(int slot, const std::string& url) {
    tl::Ref<NativeAdView> self(this);
    const uint64_t generation = generation_;
    PictureDone done = [self, slot, generation](std::shared_ptr<tl::Texture> texture) {
        NativeAdView* view = self.get();
        if (!view || view->generation_ != generation || !texture) return;  // gone, replaced, or failed (logged)
        view->pictures_[static_cast<size_t>(slot)] = std::move(texture);
        view->ApplyPicture(slot);
    };
    if (pictureLoader) {
        pictureLoader(url, std::move(done));
        return;
    }
    tl::ImageDownloader::Of(tl::Engine::Current())
        .Download(url, [done = std::move(done)](const tl::ImageDownloadResult& r) { done(r.texture); });
}

void NativeAdView::Report(std::string_view what, bool onlyWithId) {
    if (onlyWithId && item_.adId.empty()) return;
    ClientIdeSystem::Control(std::string(ReportPrefix()) + std::string(what), item_.adId);
}

void NativeAdView::OnAdClick() {
    if (showing_) Report("reportAdClick", true);
}

void NativeAdView::OnBgClick() {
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
    const std::string adId = item_.adId;
    ResetView();
    ClientIdeSystem::Control(std::string(ReportPrefix()) + "reportAdclose", adId);
}

void NativeAdView::CloseWithoutReport() { ResetView(); }
