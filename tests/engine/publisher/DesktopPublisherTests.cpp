/*
 * Runs the desktop publisher inside a test world and checks what the game would see of it.
 * Commands go in through the bridge's Send, or through the publisher's own Push calls and debug
 * keys; answers come back as handler and argument pairs when the world steps a frame. A fake view
 * records what the video placeholder shows, so its timing can be compared with the frames stepped.
 * The last tests need no view: they cover parsing the config, a missing config file and choosing a
 * publisher by mode name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/publisher/DesktopPublisher.h"
#include "engine/publisher/InstallPublisher.h"
#include "engine/publisher/PublisherBridge.h"
#include "tests/support/TestWorld.h"

namespace tl {
namespace {

using Received = std::vector<std::pair<std::string, std::string>>;

// Turns view calls into strings, which makes their order and number comparable as one list. The
// list is outside the view, reached by pointer, because the publisher takes ownership of the view
// and the test still has to read the events.
struct FakeView : VideoPlaceholderView {
    std::vector<std::string>* events;
    explicit FakeView(std::vector<std::string>* e) : events(e) {}
    void Show(std::string_view tag, int s) override {
        events->push_back("show " + std::string(tag) + " " + std::to_string(s));
    }
    void SetSecondsLeft(int s) override { events->push_back(std::to_string(s)); }
    void Hide() override { events->push_back("hide"); }
};

struct DesktopFixture : ::testing::Test {
    // Frames of 0.25 s so a 3 s placeholder takes exactly twelve of them.
    testing::TestWorld world{1u, 0.25f};
    // Belongs to the world's engine, so it has to be declared after the world.
    PublisherBridge& bridge = PublisherBridge::Of(world.engine());
    Received received;
    std::vector<std::string> viewEvents;
    // Not owned: it points to the publisher that InstallPublisher set up in this engine.
    DesktopPublisher* desktop = nullptr;

    void SetUp() override {
        ASSERT_TRUE(InstallPublisher(world.engine(), "desktop"));
        desktop = FindDesktopPublisher(world.engine());
        ASSERT_NE(desktop, nullptr);
        desktop->SetView(std::make_unique<FakeView>(&viewEvents));
        bridge.SetReceiver([this](const std::string& h, const std::string& a) { received.emplace_back(h, a); });
    }
};

TEST_F(DesktopFixture, AWatchedPlaceholderReportsSuccessAfterItsSecondsOfRealTime) {
    // With the time scale at 0 scaled time stands still, so the countdown must run on unscaled
    // frame time to finish.
    Time::SetTimeScale(0.0f);  // a paused game still plays the placeholder
    bridge.Send("TestADShowVideo", "Coins");
    // 11 frames of 0.25 s make 2.75 s, just short of the 3 s.
    world.Step(11);
    EXPECT_TRUE(desktop->videoPlaying());
    EXPECT_TRUE(received.empty());
    world.Step(2);  // ends in frame 12, delivered in frame 13
    EXPECT_FALSE(desktop->videoPlaying());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "callMsg");
    EXPECT_FALSE(received[0].second.empty());
    // The number falls as whole seconds pass, 2 after the first and 1 after the second. At the
    // third the view is hidden and no 0 is shown.
    EXPECT_EQ(viewEvents, (std::vector<std::string>{"show Coins 3", "2", "1", "hide"}));
}

TEST_F(DesktopFixture, SkippingReportsFailureAndASecondRequestWhilePlayingIsIgnored) {
    bridge.Send("ADShowVideo", "Lucky bag rain");
    world.Step(2);
    // Arrives 0.5 s into the first video.
    bridge.Send("ADShowVideo", "Coins");
    desktop->SkipVideo();
    // 20 frames are 5 s, long enough for a full 3 s video. Had the second request been queued, or
    // the skipped one run on, another answer would have arrived by now.
    world.Step(20);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "callFail");
    EXPECT_EQ(viewEvents.front(), "show Lucky bag rain 3");
    EXPECT_EQ(viewEvents.back(), "hide");
}

TEST_F(DesktopFixture, AnswersChannelSettingsAndPrivacyTextFromItsDataFile) {
    bridge.Send("onChannelInfo", "");
    bridge.Send("YinSiZhengCeVal", "");
    world.Step();
    // Both answers come in the same frame, in the order the commands were sent.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, "callChannel");
    auto channel = nlohmann::json::parse(received[0].second);
    for (const char* key : {"channelName", "mail", "moreGames", "ysclBtn", "showMail", "showAdIcon", "showExit",
                            "showLogout", "platform", "showSideCard"})
        EXPECT_TRUE(channel.contains(key)) << key;
    EXPECT_EQ(received[1].first, "callYSVal");
    EXPECT_NE(received[1].second, "-1");
}

TEST_F(DesktopFixture, PushesOperationsAndSampleNativeAdsOnRequest) {
    desktop->PushOperation("Lucky bag rain");
    desktop->PushOperation("Random props");
    desktop->PushNativeAd();
    desktop->PushIconNativeAd();
    // The four pushes have only queued their messages; this frame delivers them in the order of
    // the calls.
    world.Step();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0], (std::pair<std::string, std::string>{"callAcceptOperate", "Lucky bag rain"}));
    EXPECT_EQ(received[1], (std::pair<std::string, std::string>{"callAcceptOperate", "Random props"}));
    EXPECT_EQ(received[2].first, "callNaviteData");
    EXPECT_FALSE(nlohmann::json::parse(received[2].second)["adList"].empty());
    EXPECT_EQ(received[3].first, "callIconNaviteData");
    EXPECT_TRUE(nlohmann::json::parse(received[3].second).contains("icon"));
}

TEST_F(DesktopFixture, DebugKeysPushTheOperationsAndAds) {
    // The fixture does not bind the keys, so the test has to. F5 and F6 push the two operations,
    // F7 the native ad and F8 the icon ad.
    BindDesktopPublisherKeys(world.engine());
    world.TapKey(KeyCode::F5);
    world.TapKey(KeyCode::F6);
    world.TapKey(KeyCode::F7);
    world.TapKey(KeyCode::F8);
    world.Step();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].second, "Lucky bag rain");
    EXPECT_EQ(received[1].second, "Random props");
    EXPECT_EQ(received[2].first, "callNaviteData");
    EXPECT_EQ(received[3].first, "callIconNaviteData");
}

TEST_F(DesktopFixture, QuitAsksTheAppToEndAndPlacementsAnswerNothing) {
    LogCapture log;
    // These commands must be accepted without an answer. An unknown one is also left unanswered,
    // but it is logged by name.
    for (const char* m : {"ADShowNative", "TestADShowNative", "TestADInterstitial", "reportAdShow",
                          "icon_reportAdclose", "onReady", "onLogout", "YinSiZhengCe", "ADShowMoreExciting",
                          "ADShowAlert"})
        bridge.Send(m, "x");
    bridge.Send("NoSuchCommand", "");
    // Checked before ADShowQuit is sent, so the request seen later can't come from one of the
    // commands above.
    EXPECT_FALSE(world.engine().settings.quitRequested);
    bridge.Send("ADShowQuit", "");
    // Answers arrive a frame late, so the empty list below means something only after some frames
    // have run.
    world.Step(3);
    EXPECT_TRUE(world.engine().settings.quitRequested);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(log.Contains("unknown command NoSuchCommand"));
}

TEST(DesktopPublisherConfig, BadFilesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each text breaks one rule: the top level must be an object, videoSeconds a number from 0 to
    // 600, channel an object and privacyText a string. The last is JSON that ends too early.
    for (const Case& c : std::vector<Case>{{"[1,2]", "not an object"},
                                            {"{\"videoSeconds\": \"three\"}", "number"},
                                            {"{\"videoSeconds\": -1}", "between 0 and 600"},
                                            {"{\"channel\": 5}", "channel is not an object"},
                                            {"{\"privacyText\": 1}", "string"},
                                            {"{", "parse"}}) {
        DesktopPublisherConfig config;
        // A marker value: a Parse that reset the config before failing would lose the 7.
        config.videoSeconds = 7;
        std::string error;
        EXPECT_FALSE(DesktopPublisherConfig::Parse(c.json, config, error)) << c.json;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
        EXPECT_EQ(config.videoSeconds, 7) << "a refused file leaves the config alone";
    }
}

TEST(DesktopPublisherConfig, AMissingFileIsLoggedAndTheStandInStillRuns) {
    testing::TestWorld world;
    LogCapture log;
    PublisherOptions options;
    options.desktopConfigPath = "/nonexistent/publisher_desktop.json";
    // Installing still succeeds without the file; the failure shows in the log and in the empty
    // channel answer below.
    EXPECT_TRUE(InstallPublisher(world.engine(), "desktop", options));
    EXPECT_TRUE(log.Contains("cannot open /nonexistent/publisher_desktop.json"));
    Received received;
    auto& bridge = PublisherBridge::Of(world.engine());
    bridge.SetReceiver([&](const std::string& h, const std::string& a) { received.emplace_back(h, a); });
    bridge.Send("onChannelInfo", "");
    world.Step();
    EXPECT_EQ(received, (Received{{"callChannel", ""}}));  // the game then keeps its defaults
}

TEST(InstallPublisher, NoneAndUnknownModes) {
    testing::TestWorld world;
    EXPECT_TRUE(InstallPublisher(world.engine(), "none"));
    EXPECT_EQ(PublisherBridge::Of(world.engine()).channel()->mode(), "none");
    EXPECT_EQ(FindDesktopPublisher(world.engine()), nullptr);
    LogCapture log;
    // An unknown mode is refused before the current channel is replaced, so the mode is still
    // "none" afterwards.
    EXPECT_FALSE(InstallPublisher(world.engine(), "android-tv"));
    EXPECT_TRUE(log.Contains("unknown publisher \"android-tv\""));
    EXPECT_EQ(PublisherBridge::Of(world.engine()).channel()->mode(), "none");
}

}  // namespace
}  // namespace tl
