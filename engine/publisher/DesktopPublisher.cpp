/*
 * Handles the game's publisher commands locally, without a real service behind them. Send matches
 * the command name: some commands are answered at once with text from the config, the video
 * commands start a countdown, and the rest are logged or set the engine's quit flag. A video runs
 * from StartVideo through repeated Tick calls to one of two outcomes, callMsg when the time runs
 * out or callFail from SkipVideo, and both pass through EndVideo first. The config is parsed
 * beforehand and handed to the constructor.
 */
#include "engine/publisher/DesktopPublisher.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tl {

namespace {

void Say(std::string_view text) { Debug::Log("desktop publisher: " + std::string(text)); }

// Names are compared exactly, case and odd spellings included, so a corrected spelling here would
// send the command to the unknown branch of Send.
bool IsPlacement(std::string_view m) {
    return m == "ADShowNative" || m == "TestADShowNative" || m == "ADShowNativeNt" || m == "ADInterstitial" ||
           m == "TestADInterstitial" || m == "showIconNavtive" || m == "ADHideNative";
}

// Accepts each report name bare or behind "icon_": "icon_startDownload" has 18 characters, 13 + 5,
// so its tail is compared with "startDownload". The length is tested first, which keeps substr(5)
// within the string.
bool IsReport(std::string_view m) {
    for (std::string_view r : {"reportAdShow", "reportAdClick", "startDownload", "reportAdclose"})
        if (m == r || (m.size() == r.size() + 5 && m.substr(0, 5) == "icon_" && m.substr(5) == r)) return true;
    return false;
}

}  // namespace

// Fills a local config and moves it to the output only after every check has passed, so a failure
// halfway leaves the caller's config as it was. Keys that are absent keep their defaults.
bool DesktopPublisherConfig::Parse(std::string_view jsonText, DesktopPublisherConfig& out, std::string& error) {
    using nlohmann::json;
    DesktopPublisherConfig c;
    try {
        json doc = json::parse(jsonText);
        if (!doc.is_object()) {
            error = "the top level is not an object";
            return false;
        }
        if (doc.contains("videoSeconds")) {
            c.videoSeconds = doc.at("videoSeconds").get<float>();
            // Written as a negated range test so that NaN is refused as well; 0 and 600 themselves
            // are accepted.
            if (!(c.videoSeconds >= 0.0f && c.videoSeconds <= 600.0f)) {
                error = "videoSeconds must be between 0 and 600";
                return false;
            }
        }
        // These sections are checked only for being objects and are stored re-serialized as text,
        // the form in which they are later sent. A key present with null counts as an error, not
        // as absent.
        for (auto [key, target] : {std::pair{"channel", &c.channelJson}, std::pair{"nativeAd", &c.nativeAdJson},
                                   std::pair{"iconNativeAd", &c.iconNativeAdJson}}) {
            if (!doc.contains(key)) continue;
            if (!doc[key].is_object()) {
                error = std::string(key) + " is not an object";
                return false;
            }
            *target = doc[key].dump();
        }
        if (doc.contains("privacyText")) c.privacyText = doc.at("privacyText").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        // Reached by malformed JSON and also by a value of the wrong type, such as a string for
        // videoSeconds.
        error = e.what();
        return false;
    }
    out = std::move(c);
    return true;
}

bool DesktopPublisherConfig::Load(const std::string& path, DesktopPublisherConfig& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

DesktopPublisher::DesktopPublisher(Engine& engine, DesktopPublisherConfig config)
    : engine_(engine), config_(std::move(config)) {}

DesktopPublisher::~DesktopPublisher() = default;

void DesktopPublisher::SetView(std::unique_ptr<VideoPlaceholderView> view) { view_ = std::move(view); }

void DesktopPublisher::Send(std::string_view method, std::string_view parameter) {
    const std::string p(parameter);
    if (method == "ADShowVideo" || method == "TestADShowVideo") {
        StartVideo(parameter);
    } else if (method == "onChannelInfo") {
        Answer("callChannel", config_.channelJson);
    } else if (method == "YinSiZhengCeVal") {
        Answer("callYSVal", config_.privacyText);
    } else if (method == "ADShowQuit") {
        Say("quit requested");
        // Only raises the flag; acting on it is left to the engine.
        engine_.settings.quitRequested = true;
    } else if (method == "ADShowAlert" || method == "ADShowTost") {
        Say("alert \"" + p + "\"");
    } else if (method == "onReady") {
        Say("the game's receiver is ready");
    } else if (method == "YinSiZhengCe") {
        Say("the privacy policy would open here");
    } else if (method == "ADShowMoreExciting") {
        Say("the more-games page would open here");
    } else if (method == "onLogout") {
        Say("logout requested");
    } else if (IsPlacement(method)) {
        Say("placement " + std::string(method) + " \"" + p + "\"");
    } else if (IsReport(method)) {
        Say("native ad " + std::string(method) + " \"" + p + "\"");
    } else {
        Debug::LogWarning("desktop publisher: unknown command " + std::string(method) + " \"" + p + "\"");
    }
}

void DesktopPublisher::StartVideo(std::string_view rewardTag) {
    // A second request gets no answer, and the running video keeps its own tag and countdown.
    if (playing_) {
        Say("a rewarded video is already playing; \"" + std::string(rewardTag) + "\" ignored");
        return;
    }
    playing_ = true;
    rewardTag_ = std::string(rewardTag);
    secondsLeft_ = config_.videoSeconds;
    // Rounded up, so 2.5 seconds left shows as 3. The number is remembered so that Tick can tell
    // when the display has to change.
    shownSeconds_ = static_cast<int>(std::ceil(secondsLeft_));
    Say("rewarded video placeholder for \"" + rewardTag_ + "\"");
    if (view_) view_->Show(rewardTag_, shownSeconds_);
}

// Counts down in real time and updates the view only when the rounded second changes: from 3.0, a
// step of 0.4 leaves 2.6 and still shows 3, and a further 0.7 leaves 1.9 and shows 2.
void DesktopPublisher::Tick(float realDeltaSeconds) {
    if (!playing_) return;
    secondsLeft_ -= realDeltaSeconds;
    if (secondsLeft_ <= 0.0f) {
        // The video is ended before the answer goes out, so playing_ is already false if the
        // answer leads to another video request.
        EndVideo();
        Answer("callMsg", "desktop stand-in: video watched for \"" + rewardTag_ + "\"");
        return;
    }
    const int shown = static_cast<int>(std::ceil(secondsLeft_));
    if (shown != shownSeconds_) {
        shownSeconds_ = shown;
        if (view_) view_->SetSecondsLeft(shown);
    }
}

void DesktopPublisher::SkipVideo() {
    // Without a running video there is nothing to fail, so a repeated skip sends no second answer.
    if (!playing_) return;
    EndVideo();
    Answer("callFail", "desktop stand-in: video skipped");
}

// Leaves rewardTag_ alone because Tick still quotes it in the answer after this call.
void DesktopPublisher::EndVideo() {
    playing_ = false;
    secondsLeft_ = 0.0f;
    if (view_) view_->Hide();
}

// Passes the operation on unchanged and does not check it against the known ones.
void DesktopPublisher::PushOperation(std::string_view operation) {
    Say("pushing operation \"" + std::string(operation) + "\"");
    Answer("callAcceptOperate", operation);
}

void DesktopPublisher::PushNativeAd() {
    Say("pushing the sample native ad");
    Answer("callNaviteData", config_.nativeAdJson);
}

void DesktopPublisher::PushIconNativeAd() {
    Say("pushing the sample icon native ad");
    Answer("callIconNaviteData", config_.iconNativeAdJson);
}

}  // namespace tl
