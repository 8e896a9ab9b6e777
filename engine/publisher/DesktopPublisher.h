#pragma once
// A stand-in for the publisher's service on desktop, so every path of the game's side can be tried by
// hand: it plays a labelled placeholder for rewarded videos (a few seconds of real time; skipping it
// reports failure), answers channel settings and the privacy text from a data file, and pushes the
// service's operations and sample native ads on request. It speaks only the service's protocol.

#include <memory>
#include <string>
#include <string_view>

#include "engine/publisher/PublisherChannel.h"

namespace tl {

class Engine;

struct DesktopPublisherConfig {
    float videoSeconds = 3.0f;       // length of the rewarded-video placeholder, real time
    std::string channelJson;         // answer to "onChannelInfo"; empty: the game keeps its defaults
    std::string privacyText = "-1";  // answer to "YinSiZhengCeVal" ("-1": no text)
    std::string nativeAdJson;        // pushed to "callNaviteData"
    std::string iconNativeAdJson;    // pushed to "callIconNaviteData"

    // Reads data/publisher_desktop.json; on failure `out` keeps its defaults and `error` says why.
    static bool Load(const std::string& path, DesktopPublisherConfig& out, std::string& error);
    static bool Parse(std::string_view jsonText, DesktopPublisherConfig& out, std::string& error);
};

// What the placeholder shows on screen; the stand-in works without one (headless tests).
class VideoPlaceholderView {
public:
    virtual ~VideoPlaceholderView() = default;
    virtual void Show(std::string_view rewardTag, int secondsLeft) = 0;
    virtual void SetSecondsLeft(int secondsLeft) = 0;
    virtual void Hide() = 0;
};

class DesktopPublisher final : public PublisherChannel {
public:
    DesktopPublisher(Engine& engine, DesktopPublisherConfig config);
    ~DesktopPublisher() override;

    std::string_view mode() const override { return "desktop"; }
    void Send(std::string_view method, std::string_view parameter) override;
    void Tick(float realDeltaSeconds) override;

    void SetView(std::unique_ptr<VideoPlaceholderView> view);
    const DesktopPublisherConfig& config() const { return config_; }

    // The rewarded-video placeholder.
    bool videoPlaying() const { return playing_; }
    float videoSecondsLeft() const { return secondsLeft_; }
    void SkipVideo();  // reports failure, as a cancelled video does

    // Pushes of the service, for trying the game's handlers by hand.
    void PushOperation(std::string_view operation);  // "Lucky bag rain" or "Random props"
    void PushNativeAd();
    void PushIconNativeAd();

private:
    void StartVideo(std::string_view rewardTag);
    void EndVideo();

    Engine& engine_;
    DesktopPublisherConfig config_;
    std::unique_ptr<VideoPlaceholderView> view_;
    bool playing_ = false;
    float secondsLeft_ = 0.0f;
    int shownSeconds_ = 0;
    std::string rewardTag_;
};

}  // namespace tl
