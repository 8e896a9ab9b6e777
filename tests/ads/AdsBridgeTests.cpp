/*
 * Checks the game's side of the advertising bridge in both directions: the commands it sends and
 * what the service's answers do to it. Commands leave through AdShow or ClientIdeSystem::Control
 * and land in the world's record, which TakeSent empties, so each comparison covers what was sent
 * since the last one. Answer posts a handler call and runs a frame, so the lines after it see the
 * finished effect. Callbacks wait on the ClientIdeMessage receiver between the command and its
 * answer, and how long they stay there differs by kind: video, channel settings, privacy text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdServices.h"
#include "ads/AdShow.h"
#include "ads/ClientIde.h"
#include "ads/ClientIdeMessage.h"
#include "ads/ClientIdeSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using adstest::Commands;
using tl::LogCapture;

// AdsWorld is a base, so its recording channel is in place before SetUp runs and the receiver's
// first command is recorded rather than lost.
struct Bridge : ::testing::Test, adstest::AdsWorld {
    ClientIdeMessage* receiver = nullptr;
    void SetUp() override {
        receiver = ClientIdeMessage::GetOrCreate();
        // Creating the receiver sends onReady. Dropping it here lets tests compare complete
        // command lists without it.
        TakeSent();
    }
};

// ---- receiver life ----

TEST(Receiver, TheFirstCopyAnnouncesItselfAndSurvivesLoadsALaterCopyDestroysItself) {
    adstest::AdsWorld w;
    tl::SceneManager::Register("A", 0, [] {});
    // The builder of scene B adds its own receiver while the first one is still alive, which is
    // the case of a duplicate brought in by a scene load.
    tl::SceneManager::Register("B", 1, [] {
        auto* go = tl::GameObject::Create("second receiver");
        go->AddComponent<ClientIdeMessage>();
    });
    w.world.LoadScene("A");
    LogCapture log;
    ClientIdeMessage* first = ClientIdeMessage::GetOrCreate();
    EXPECT_TRUE(log.Contains("赋值自身instance"));
    EXPECT_EQ(w.TakeSent(), (Commands{{"onReady", ""}}));

    tl::SceneManager::LoadScene("B");
    // The load and the removal of the copy are given frames to happen before the checks look for
    // their results.
    w.world.Step(2);
    EXPECT_TRUE(log.Contains("销毁自身"));
    EXPECT_EQ(ClientIdeMessage::Instance(), first);
    EXPECT_EQ(tl::GameObject::Find("second receiver"), nullptr);
    EXPECT_TRUE(w.sent.empty());  // the copy sent nothing

    // Answers still reach the first receiver after the load.
    bool result = false;
    // The result starts as false, so this passes only if the surviving receiver calls the callback
    // with true.
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool ok) { result = ok; });
    w.Answer("callMsg", "done");
    EXPECT_TRUE(result);
}

TEST(Receiver, IsMadeOnFirstUseByACommandWithACallback) {
    adstest::AdsWorld w;
    EXPECT_EQ(ClientIdeMessage::Instance(), nullptr);
    ClientIdeSystem::Control(ClientIde::Native, "101");  // no callback: no receiver needed
    EXPECT_EQ(ClientIdeMessage::Instance(), nullptr);
    // A callback needs a place to wait for its answer, so this command creates the receiver.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [](const ChannelObj&) {});
    ASSERT_NE(ClientIdeMessage::Instance(), nullptr);
    // The order matters: onReady comes before onChannelInfo, so the receiver exists by the time
    // the service is asked something it may answer.
    EXPECT_EQ(w.TakeSent(), (Commands{{"ADShowNative", "101"}, {"onReady", ""}, {"onChannelInfo", ""}}));
}

// ---- commands ----

TEST_F(Bridge, EachPlacementSendsItsCommand) {
    struct Case {
        const char* name;
        std::function<void()> call;
        // A whole list, because one call can send more than one command: AdPause sends a native ad
        // and then an interstitial.
        Commands expected;
    };
    // AdWin, AdLost and the interstitial of AdPause use the command names that start with Test,
    // the other native ads the plain one. The AdAlert row expects the second text, so it depends
    // on the world's starting language not counting as Chinese.
    const std::vector<Case> cases = {
        {"AdCom", AdShow::AdCom, {{"ADShowNative", "101"}}},
        {"AdLoad", AdShow::AdLoad, {{"ADShowNative", "102"}}},
        {"AdLoadEnd", AdShow::AdLoadEnd, {{"ADShowNative", "144"}}},
        {"AdWin", AdShow::AdWin, {{"TestADShowNative", "103"}}},
        {"AdLost", AdShow::AdLost, {{"TestADShowNative", "104"}}},
        {"AdLevelChoose", AdShow::AdLevelChoose, {{"ADShowNative", "105"}}},
        {"AdHome", AdShow::AdHome, {{"ADShowNative", "106"}}},
        {"AdOther", AdShow::AdOther, {{"ADShowNative", "107"}}},
        {"AdInGame", AdShow::AdInGame, {{"ADShowNative", "108"}}},
        {"AdInGamePause", AdShow::AdInGamePause, {{"ADShowNative", "109"}}},
        {"AdStartToGame", AdShow::AdStartToGame, {{"ADShowNative", "110"}}},
        {"AdPause", AdShow::AdPause, {{"ADShowNative", "101"}, {"TestADInterstitial", ""}}},
        {"AdQuit", AdShow::AdQuit, {{"ADShowQuit", ""}}},
        {"AdLogout", AdShow::AdLogout, {{"onLogout", ""}}},
        {"AdYscl", AdShow::AdYscl, {{"YinSiZhengCe", ""}}},
        {"AdMore", AdShow::AdMore, {{"ADShowMoreExciting", ""}}},
        {"AdAlert", [] { AdShow::AdAlert("领取金币失败!", "Failed to collect coins!"); },
         {{"ADShowAlert", "Failed to collect coins!"}}},
    };
    for (const auto& c : cases) {
        c.call();
        // Taking the commands empties the record, so a surplus command fails its own row and does
        // not spill into the next.
        EXPECT_EQ(TakeSent(), c.expected) << c.name;
    }
}

TEST_F(Bridge, PairedTextsFollowThePublisherLanguage) {
    // With this hook set, its answer decides between the two texts: true picks the first, Chinese
    // one.
    AdServices::Current().isChinese = [] { return true; };
    AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
    EXPECT_EQ(TakeSent(), (Commands{{"ADShowAlert", "领取金币失败!"}}));
    EXPECT_EQ(AdShow::AdFanYi("客服邮箱:", "Email:"), "客服邮箱:");
    AdServices::Current().isChinese = nullptr;  // default: the device language
    // The traditional variant also counts as Chinese, while a language that is neither Chinese nor
    // English falls back to the English text.
    world.engine().settings.systemLanguage = "ChineseTraditional";
    EXPECT_EQ(AdShow::AdFanYi("中", "en"), "中");
    world.engine().settings.systemLanguage = "Polish";
    EXPECT_EQ(AdShow::AdFanYi("中", "en"), "en");
}

TEST_F(Bridge, ControlOverloadsFormTheNameAndParameter) {
    ClientIdeSystem::Control("onEnterGame");
    ClientIdeSystem::Control("onReqOperate", 7);
    // The flag chooses the command name: true gives TestADInterstitial, false gives
    // ADInterstitial. It is not sent as a parameter.
    ClientIdeSystem::Control(ClientIde::Interstitial, true);
    ClientIdeSystem::Control(ClientIde::Interstitial, false);
    // Both a literal and a std::string are passed on purpose. A literal converts to bool more
    // readily than to std::string, so a new overload with a bool in this position could silently
    // take the call.
    ClientIdeSystem::Control(ClientIde::Native, "103", true);
    ClientIdeSystem::Control(ClientIde::Native, std::string("105"), false);
    // Without a flag the video command is the plain ADShowVideo.
    ClientIdeSystem::Control(ClientIde::Video, "Lucky bag rain", [](bool) {});
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [](bool) {});
    ClientIdeSystem::Control(ClientIde::YsclVal, [](const std::string&) {});
    ClientIdeSystem::Control(ClientIde::ABPath, [](const std::vector<std::string>&) {});
    ClientIdeSystem::Control(ClientIde::ChannelInfo, "x", [](const ChannelObj&) {});
    // Numbers arrive as text, so 7 becomes "7", and a command without a parameter still sends an
    // empty one.
    EXPECT_EQ(TakeSent(), (Commands{{"onEnterGame", ""},
                                    {"onReqOperate", "7"},
                                    {"TestADInterstitial", ""},
                                    {"ADInterstitial", ""},
                                    {"TestADShowNative", "103"},
                                    {"ADShowNative", "105"},
                                    {"ADShowVideo", "Lucky bag rain"},
                                    {"TestADShowVideo", "Coins"},
                                    {"YinSiZhengCeVal", ""},
                                    {"onAbPath", ""},
                                    {"onChannelInfo", "x"}}));
}

TEST_F(Bridge, EverySendIsLoggedInItsColour) {
    LogCapture log;
    AdShow::AdHome();
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [](const ChannelObj&) {});
    EXPECT_TRUE(log.Contains("<color=#005aff> ============== Cell: ADShowNative , parame: 106 ============ </color>"));
    // The two spaces after "parame:" are the empty parameter between its separators. This command
    // carries a callback and is logged in another colour than the one above.
    EXPECT_TRUE(log.Contains("<color=#fbff00> ============== Cell: onChannelInfo , parame:  ============ </color>"));
}

// ---- rewarded video ----

struct VideoCase {
    const char* name;
    // Handler and argument of each answer, delivered in this order with a frame for each.
    std::vector<std::pair<std::string, std::string>> answers;
    std::vector<bool> expected;  // the callback's calls, in order
};

TEST_F(Bridge, RewardedVideoIsGrantedOnlyOnASuccessReport) {
    // An empty success report calls nothing, not even with false, so the request stays unanswered.
    // In the row with two reports, callFail followed by callMsg gives false and then true, which
    // shows that an answer does not remove the callback.
    const std::vector<VideoCase> cases = {
        {"success", {{"callMsg", "ok"}}, {true}},
        {"failure", {{"callFail", "cancelled"}}, {false}},
        {"no answer", {}, {}},
        {"empty success report", {{"callMsg", ""}}, {}},
        {"a later report calls the same callback again", {{"callFail", "x"}, {"callMsg", "ok"}}, {false, true}},
        {"unrelated answers", {{"callYSVal", "text"}, {"callChannel", ""}}, {}},
    };
    for (const auto& c : cases) {
        std::vector<bool> calls;
        ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&calls](bool ok) { calls.push_back(ok); });
        EXPECT_EQ(TakeSent(), (Commands{{"TestADShowVideo", "Coins"}})) << c.name;
        for (const auto& [h, a] : c.answers) Answer(h, a);
        world.Step(100);  // there is no time-out
        EXPECT_EQ(calls, c.expected) << c.name;
        // The callback stays on the receiver after an answer and refers to the local calls vector,
        // which ends with this pass. Clearing it keeps a later answer from writing to a dead
        // vector.
        receiver->Action = nullptr;
    }
}

TEST_F(Bridge, VideoReportsAreLogged) {
    LogCapture log;
    // No video was requested in this test, so the reports are logged even when no callback waits
    // for them.
    Answer("callMsg", "ok");
    Answer("callFail", "no fill");
    EXPECT_TRUE(log.Contains("接收成功"));
    EXPECT_TRUE(log.Contains("err：no fill"));
}

TEST_F(Bridge, ANewVideoRequestReplacesTheWaitingCallbackOthersLeaveIt) {
    int first = 0, second = 0;
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool) { ++first; });
    ClientIdeSystem::Control(ClientIde::Native, "101", [&](bool) { ++first; });  // not a video: not kept
    ClientIdeSystem::Control(ClientIde::Video, "Brawns", true, [&](bool) { ++second; });
    // There is one slot for a video callback. The report reaches the "Brawns" request alone, and
    // first stays 0 because both other callbacks would have raised it.
    Answer("callMsg", "ok");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// ---- channel settings ----

TEST_F(Bridge, ChannelSettingsAreReadAndEveryWaitingCallbackRunsOnce) {
    std::vector<ChannelObj> got;
    // Channel callbacks collect in a list, unlike the single video slot, so two requests are both
    // served by one answer.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& c) { got.push_back(c); });
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& c) { got.push_back(c); });
    Answer("callChannel", R"({"channelName":"huawei_o","mail":"a@b.c","moreGames":true,"ysclBtn":false,
        "showMail":true,"showAdIcon":true,"showExit":false,"showLogout":true,"platform":"Pc","showSideCard":true})");
    ASSERT_EQ(got.size(), 2u);
    const ChannelObj& c = got[0];
    EXPECT_EQ(c.initChannel(), Channel::huawei_o);
    EXPECT_EQ(c.mail(), "a@b.c");
    EXPECT_TRUE(c.moreGames());
    EXPECT_FALSE(c.ysclBtn());
    EXPECT_TRUE(c.showMail());
    EXPECT_TRUE(c.showAdIcon());
    EXPECT_FALSE(c.showExit());
    EXPECT_TRUE(c.showLogout());
    EXPECT_TRUE(c.showSideCard());
    EXPECT_EQ(c.platform(), Platform::Pc);
    // The answer is stored on the receiver as well as handed out, which is what an empty answer
    // later falls back on.
    EXPECT_EQ(receiver->initChannel, Channel::huawei_o);
    EXPECT_TRUE(receiver->showAdIconView);
    // The list is emptied by the delivery, so the second answer below finds nobody to call.
    EXPECT_TRUE(receiver->ActionCh.empty());
    Answer("callChannel", "{}");
    EXPECT_EQ(got.size(), 2u);  // each callback once
}

TEST_F(Bridge, MissingKeysGiveDefaultsAndAnEmptyAnswerGivesTheStoredSettings) {
    std::vector<ChannelObj> got;
    auto ask = [&] { ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& c) { got.push_back(c); }); };
    ask();
    // Keys left out and a key set to null are treated alike: mail reads as an empty text and
    // moreGames as false.
    Answer("callChannel", R"({"channelName":"xiaomi","showExit":true,"mail":null})");
    ask();
    LogCapture log;
    // An empty argument is not an error here, although it is not valid JSON. The callback gets the
    // settings stored from the previous answer, so both entries of got must match.
    Answer("callChannel", "");
    EXPECT_TRUE(log.Contains("使用默认参数"));
    ASSERT_EQ(got.size(), 2u);
    for (const auto& c : got) {
        EXPECT_EQ(c.initChannel(), Channel::xiaomi);
        EXPECT_TRUE(c.showExit());
        EXPECT_FALSE(c.moreGames());
        EXPECT_EQ(c.mail(), "");
        EXPECT_EQ(c.platform(), Platform::Null);
    }
}

TEST_F(Bridge, MalformedChannelSettingsAreLoggedAndDroppedAndTheCallbacksKeepWaiting) {
    // Fills the stored settings first, so the test can tell "left alone" from "reset to defaults".
    Answer("callChannel", R"({"channelName":"vivo","moreGames":true})");
    int calls = 0;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj&) { ++calls; });
    struct Case {
        const char* json;
        const char* reason;
    };
    // Types are checked strictly: 1 does not pass for true, nor 3 for a name. The last row holds
    // the byte FF, which cannot occur in UTF-8, so the text is refused before any key is looked
    // at.
    for (const Case& c : std::vector<Case>{{"{", "not valid JSON"},
                                            {"[true]", "not a JSON object"},
                                            {"\"vivo\"", "not a JSON object"},
                                            {R"({"moreGames":"yes"})", "\"moreGames\" is not true or false"},
                                            {R"({"moreGames":1})", "\"moreGames\" is not true or false"},
                                            {R"({"channelName":3})", "\"channelName\" is not a text"},
                                            {R"({"mail":["a"]})", "\"mail\" is not a text"},
                                            {R"({"platform":{}})", "\"platform\" is not a text"},
                                            {"{\"mail\":\"\xff\"}", "not valid JSON"}}) {
        LogCapture log;
        Answer("callChannel", c.json);
        EXPECT_TRUE(log.Contains("channel settings dropped")) << c.json;
        EXPECT_TRUE(log.Contains(c.reason)) << c.json;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(receiver->initChannel, Channel::vivo);  // what was stored stays
    EXPECT_TRUE(receiver->moreGames);
    Answer("callChannel", "{}");
    // After nine refused answers the callback is still waiting, and the first valid object, even
    // an empty one, runs it once.
    EXPECT_EQ(calls, 1);
}

TEST_F(Bridge, UnknownChannelAndPlatformNamesReadAsNullWithAWarning) {
    LogCapture log;
    Answer("callChannel", R"({"channelName":"samsung","platform":"Amiga","showMail":true})");
    EXPECT_TRUE(log.Contains("unknown channel \"samsung\""));
    EXPECT_TRUE(log.Contains("unknown platform \"Amiga\""));
    EXPECT_EQ(receiver->initChannel, Channel::Null);
    EXPECT_EQ(receiver->platform, Platform::Null);
    // An unknown name costs only its own field. The rest of the message is still stored, whereas a
    // value of the wrong type drops the whole message.
    EXPECT_TRUE(receiver->showMail);
}

TEST_F(Bridge, ACallbackThatAsksAgainWaitsForTheNextAnswer) {
    int calls = 0;
    // Held in a named std::function because the callback passes itself on. It is captured by
    // reference, so it has to live until the last answer.
    std::function<void(const ChannelObj&)> again = [&](const ChannelObj&) {
        // This adds to the waiting list while that list is being delivered. If the new entry ran
        // in the same delivery, calls would already be 2 after the first answer.
        if (++calls == 1) ClientIdeSystem::Control(ClientIde::ChannelInfo, again);
    };
    ClientIdeSystem::Control(ClientIde::ChannelInfo, again);
    Answer("callChannel", "{}");
    EXPECT_EQ(calls, 1);
    Answer("callChannel", "{}");
    EXPECT_EQ(calls, 2);
}

TEST(ChannelNames, EveryNameReadsBackToItsValue) {
    // The loop relies on the values running from 0 without gaps and on other being the last one. A
    // channel added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(Channel::other); ++i) {
        Channel c{};
        ASSERT_TRUE(ChannelFromName(ChannelName(static_cast<Channel>(i)), c));
        EXPECT_EQ(static_cast<int>(c), i);
    }
    EXPECT_EQ(ChannelName(Channel::douyin_rpk), "douyin_rpk");
    // Fixed numbers catch a name inserted in the middle, which the round trip above would accept
    // because names and values would shift together.
    EXPECT_EQ(static_cast<int>(Channel::douyin_rpk), 11);
    EXPECT_EQ(static_cast<int>(Channel::wx), 24);
    // Null is taken as the highest Platform value here, so new platforms belong before it.
    for (int i = 0; i <= static_cast<int>(Platform::Null); ++i) {
        Platform p{};
        ASSERT_TRUE(PlatformFromName(PlatformName(static_cast<Platform>(i)), p));
        EXPECT_EQ(static_cast<int>(p), i);
    }
    EXPECT_EQ(static_cast<int>(Platform::Pc), 5);
}

// ---- privacy text, resource paths, unknown handlers ----

TEST_F(Bridge, PrivacyTextGoesToItsCallbackAnEmptyOneIsLogged) {
    std::vector<std::string> texts;
    ClientIdeSystem::Control(ClientIde::YsclVal, [&](const std::string& t) { texts.push_back(t); });
    LogCapture log;
    Answer("callYSVal", "Policy text");
    EXPECT_FALSE(log.Contains("没有接收到参数"));
    Answer("callYSVal", "");
    EXPECT_TRUE(log.Contains("没有接收到参数"));
    // The empty text is logged but still delivered. One request received both answers, so this
    // callback is kept after use, unlike those for channel settings.
    EXPECT_EQ(texts, (std::vector<std::string>{"Policy text", ""}));
}

TEST_F(Bridge, ResourcePathsAreAJsonListOfTexts) {
    std::vector<std::vector<std::string>> got;
    ClientIdeSystem::Control(ClientIde::ABPath, [&](const std::vector<std::string>& p) { got.push_back(p); });
    Answer("callAbPath", R"(["ab/fish","ab/lake"])");
    LogCapture log;
    // A comma-separated text, a list with a number, an object and an empty argument are each
    // refused and logged once. None reaches the callback, so got keeps just the first list.
    for (const char* bad : {"ab/fish,ab/lake", "[1]", "{}", ""}) Answer("callAbPath", bad);
    EXPECT_EQ(log.Count("resource paths dropped"), 4);
    EXPECT_EQ(got, (std::vector<std::vector<std::string>>{{"ab/fish", "ab/lake"}}));
}

TEST_F(Bridge, UnknownHandlersAreLoggedAndDropped) {
    LogCapture log;
    Answer("callSomethingNew", "x");
    // Handler names are compared with their case, so CALLMSG is not callMsg.
    Answer("CALLMSG", "ok");
    EXPECT_TRUE(log.Contains("unknown handler \"callSomethingNew\""));
    EXPECT_TRUE(log.Contains("unknown handler \"CALLMSG\""));
}

TEST_F(Bridge, OversizedMessagesNeverReachTheReceiver) {
    int calls = 0;
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool) { ++calls; });
    LogCapture log;
    // One byte over the limit, the smallest argument that has to be refused. The waiting video
    // callback must not hear of it.
    Answer("callMsg", std::string(tl::PublisherInbox::kMaxArgumentBytes + 1, 'x'));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("callMsg was dropped"));
}

// ---- days ----

TEST(AdDayDiff, CountsCalendarDaysNotHours) {
    using namespace std::chrono;
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so month 5 is June. The moment built here
    // is 23:50 local time.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 1;
    tm.tm_hour = 23;
    tm.tm_min = 50;
    // A negative value lets mktime work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    auto lateEvening = system_clock::from_time_t(std::mktime(&tm));
    // Twenty minutes after 23:50 is 00:10 of the next day, so the result is 1. Five minutes after
    // is 23:55 of the same day, so it is 0.
    EXPECT_EQ(AdShow::AdDayDiff(lateEvening, lateEvening + minutes(20)), 1);
    EXPECT_EQ(AdShow::AdDayDiff(lateEvening, lateEvening + minutes(5)), 0);
    EXPECT_EQ(AdShow::AdDayDiff(lateEvening, lateEvening + hours(24 * 10)), 10);
    // The difference is second minus first, so an earlier second day gives a negative count.
    EXPECT_EQ(AdShow::AdDayDiff(lateEvening + hours(48), lateEvening), -2);
}

}  // namespace
