/*
 * Tests the two views that show native ads, the plain one and the icon one, from the service's
 * JSON to the pictures and the reports sent back. An answer passes through the ClientIdeMessage
 * receiver to its view, which takes over the data, asks for its pictures and reports the show;
 * clicks and closing then send further reports. The Views tests replace the picture loader with
 * one that only collects requests, so they decide when a download ends and how. The last tests use
 * the real downloader against a local server, where finished pictures need another frame to
 * arrive.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ads/ADCanvasIconInfo.h"
#include "ads/ADCanvasInfo.h"
#include "ads/ClientIdeMessage.h"
#include "engine/core/GameObject.h"
#include "engine/publisher/ImageDownloader.h"
#include "engine/render/Texture.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/engine/publisher/LocalHttpServer.h"

namespace {

using adstest::Commands;
using tl::LogCapture;

// Builds an answer with one ad. The config argument is a complete JSON object, while extra is
// pasted in after the ad list and so has to begin with a comma. Four pictures are listed, one more
// than any layout in these tests fetches. Nothing is escaped, so arguments must already be valid
// inside JSON.
std::string AdJson(int creativeType, const std::string& adId = "ad-7", const std::string& config = "{}",
                   const std::string& extra = "") {
    return R"({"code":0,"config":)" + config + R"(,"adList":[{"adId":")" + adId +
           R"(","title":"Pike week","source":"Lake shop","clickBtnTxt":"Open","icon":"icon.png",
           "imgUrlList":["a.png","b.png","c.png","d.png"],"creativeType":)" +
           std::to_string(creativeType) + "}]" + extra + "}";
}

// A download the view has asked for but not received. The test finishes it by calling done with a
// texture, or with null for a failure.
struct PendingPicture {
    std::string url;
    NativeAdView::PictureDone done;
};

struct Views : ::testing::Test, adstest::AdsWorld {
    ADCanvasInfo* native = nullptr;
    ADCanvasIconInfo* icon = nullptr;
    std::vector<PendingPicture> pictures;

    void SetUp() override {
        // The receiver has to exist for the service's answers to reach the views.
        ClientIdeMessage::GetOrCreate();
        native = tl::GameObject::Create("native ad")->AddComponent<ADCanvasInfo>();
        icon = tl::GameObject::Create("icon ad")->AddComponent<ADCanvasIconInfo>();
        // Both views get a copy of the same loader, so their requests land in one list in the
        // order they were made.
        auto loader = [this](const std::string& url, NativeAdView::PictureDone done) {
            pictures.push_back({url, std::move(done)});
        };
        native->pictureLoader = loader;
        icon->pictureLoader = loader;
        world.Step();
        // Drops the receiver's onReady, so tests start with an empty record.
        TakeSent();
    }
    std::vector<std::string> PictureUrls() {
        std::vector<std::string> out;
        for (auto& p : pictures) out.push_back(p.url);
        return out;
    }
};

TEST_F(Views, TheCreativeTypeChoosesThePictures) {
    struct Case {
        int type;
        NativeAdLayout layout;
        std::vector<std::string> urls;
    };
    const std::vector<std::string> one{"a.png"}, three{"a.png", "b.png", "c.png"}, none{};
    // Types from 102 to 109 in this table behave like the same number without the hundred: 108,
    // like 8, takes a.png, b.png and c.png and leaves d.png. The rule stops there, as 110 and 208
    // give no layout, and neither do zero and negative types.
    const std::vector<Case> cases = {
        {2, NativeAdLayout::SmallPicture, one},   {3, NativeAdLayout::SmallPicture, one},
        {4, NativeAdLayout::SmallPicture, one},   {102, NativeAdLayout::SmallPicture, one},
        {104, NativeAdLayout::SmallPicture, one}, {6, NativeAdLayout::LargePicture, one},
        {9, NativeAdLayout::LargePicture, one},   {106, NativeAdLayout::LargePicture, one},
        {109, NativeAdLayout::LargePicture, one}, {7, NativeAdLayout::VideoPicture, one},
        {107, NativeAdLayout::VideoPicture, one}, {8, NativeAdLayout::ThreePictures, three},
        {108, NativeAdLayout::ThreePictures, three}, {5, NativeAdLayout::None, none},
        {105, NativeAdLayout::None, none},        {1, NativeAdLayout::None, none},
        {0, NativeAdLayout::None, none},          {110, NativeAdLayout::None, none},
        {-3, NativeAdLayout::None, none},         {208, NativeAdLayout::None, none},
    };
    for (const Case& c : cases) {
        // The loader only ever adds requests, so those of the previous row have to go first.
        pictures.clear();
        Answer("callNaviteData", AdJson(c.type));
        EXPECT_EQ(native->layout(), c.layout) << c.type;
        EXPECT_EQ(PictureUrls(), c.urls) << c.type;
        // The show is reported for each type, including those that give no layout and fetch no
        // picture.
        EXPECT_EQ(TakeSent(), (Commands{{"reportAdShow", "ad-7"}})) << c.type;
    }
}

TEST_F(Views, NewDataFillsTheViewAndShowsIt) {
    Answer("callNaviteData", AdJson(2, "ad-1", R"({"isTest":true,"closeBgBtn":true,"closeBtnWidth":40,
        "closeBtnHeight":30,"closePosX":250,"closePosY":-120})"));
    ASSERT_TRUE(native->isShowing());
    EXPECT_EQ(native->item().title, "Pike week");
    EXPECT_EQ(native->item().source, "Lake shop");
    EXPECT_EQ(native->item().clickBtnTxt, "Open");
    EXPECT_TRUE(native->config().isTest);
    EXPECT_EQ(native->config().closeBtnWidth, 40);
    EXPECT_EQ(native->config().closePosY, -120);
    EXPECT_FALSE(icon->isShowing());  // the other view is left alone
}

TEST_F(Views, ClicksDownloadAndCloseAreReported) {
    Answer("callNaviteData", AdJson(2, "ad-1", R"({"closeBgBtn":false,"isTextBtn":true})"));
    // Removes the reportAdShow of the new ad, leaving only what the clicks send.
    TakeSent();
    native->OnAdClick();
    native->OnBgClick();    // background clicks do not count for this ad
    native->OnTextClick();  // text clicks do
    native->OnDownloadClick();
    native->OnCloseClick();
    // The two click reports come from OnAdClick and OnTextClick. The config has closeBgBtn false,
    // so the background click adds none, and isTextBtn true, so the text click does.
    EXPECT_EQ(TakeSent(), (Commands{{"reportAdClick", "ad-1"},
                                    {"reportAdClick", "ad-1"},
                                    {"startDownload", "ad-1"},
                                    {"reportAdclose", "ad-1"}}));
    EXPECT_FALSE(native->isShowing());
    // Closing also clears the ad's data, so no id is left for a later click to report.
    EXPECT_EQ(native->item().adId, "");
    native->OnAdClick();  // a closed view reports nothing
    native->OnCloseClick();
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(Views, AnAdWithoutAnIdReportsShowAndCloseButNoClicks) {
    // Both click options are on, so the missing id is the only reason that no click or download is
    // reported below.
    Answer("callNaviteData", AdJson(5, "", R"({"closeBgBtn":true,"isTextBtn":true})"));
    native->OnAdClick();
    native->OnBgClick();
    native->OnTextClick();
    native->OnDownloadClick();
    native->OnCloseClick();
    EXPECT_EQ(TakeSent(), (Commands{{"reportAdShow", ""}, {"reportAdclose", ""}}));
}

TEST_F(Views, TheServiceCanHideAViewWithoutAReport) {
    Answer("callNaviteData", AdJson(2));
    Answer("callIconNaviteData", AdJson(2, "icon-1"));
    TakeSent();
    Answer("hideNavite", "");
    // The argument plays no part in hiding: an empty one and "x" work alike.
    Answer("hideIconNavite", "x");
    EXPECT_FALSE(native->isShowing());
    EXPECT_FALSE(icon->isShowing());
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(Views, PicturesLandInTheirSlotsAndLateOnesForAReplacedAdAreDropped) {
    Answer("callNaviteData", AdJson(8, "first"));
    ASSERT_EQ(pictures.size(), 3u);
    auto old = std::move(pictures);
    // A moved-from vector may still hold something, so it is cleared before new requests are
    // collected and counted.
    pictures.clear();
    // Slot 1 is finished before slot 0, which shows that a picture goes to the slot it was
    // requested for and not to the next free one.
    old[1].done(tl::Texture::Make(2, 2));
    EXPECT_TRUE(native->picture(1));
    EXPECT_FALSE(native->picture(0));

    Answer("callNaviteData", AdJson(6, "second"));  // resets the view
    EXPECT_FALSE(native->picture(1));
    // Slot 0 exists in the new ad too, so the slot number alone cannot tell old from new. The
    // callback has to know which ad it was made for.
    old[0].done(tl::Texture::Make(2, 2));  // belongs to the first ad
    EXPECT_FALSE(native->picture(0));
    ASSERT_EQ(pictures.size(), 1u);
    pictures[0].done(nullptr);  // a failed download leaves the picture empty
    EXPECT_FALSE(native->picture(0));
    // A failure does not use up the request: the same callback may still deliver a picture while
    // its ad is shown.
    pictures[0].done(tl::Texture::Make(2, 2));
    EXPECT_TRUE(native->picture(0));
}

TEST_F(Views, APictureForADestroyedViewIsDroppedSafely) {
    Answer("callNaviteData", AdJson(2));
    ASSERT_EQ(pictures.size(), 1u);
    tl::Object::Destroy(native->gameObject());
    // Destroy only marks the object, and the frame carries it out. After that Instance no longer
    // points to the view.
    world.Step();
    EXPECT_EQ(ADCanvasInfo::Instance(), nullptr);
    pictures[0].done(tl::Texture::Make(2, 2));  // must not touch the freed view
    LogCapture log;
    // With the view gone the answer has nowhere to go, so it is logged along with the hint to add
    // the ad prefab.
    Answer("callNaviteData", AdJson(2));
    EXPECT_TRUE(log.Contains("原生加载失败"));
    EXPECT_TRUE(log.Contains("请添加广告预制体"));
}

TEST_F(Views, MalformedNativeAdsAreLoggedAndLeaveTheShownAdAlone) {
    // This ad has to outlast every refused answer below, so a message must be checked in full
    // before the view is changed.
    Answer("callNaviteData", AdJson(2, "kept"));
    TakeSent();
    struct Case {
        std::string json;
        const char* reason;
    };
    // Reasons from nested parts name their place, such as "adList[0]:" or "config:". A fault in
    // config, icon or code drops the message even when the ad itself is fine. The value 4294967296
    // is 2 to the 32nd, one more than 32 bits can hold.
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"code":0})", "\"adList\" is missing"},
        {R"({"adList":{}})", "\"adList\" is not a list"},
        {R"({"adList":[]})", "\"adList\" holds no ad"},
        {R"({"adList":[7]})", "adList[0]: an entry of \"adList\" is not an object"},
        {R"({"adList":[{"creativeType":"2"}]})", "\"creativeType\" is not a number"},
        {R"({"adList":[{"creativeType":4294967296}]})", "\"creativeType\" is not a 32-bit whole number"},
        {R"({"adList":[{"imgUrlList":"a.png"}]})", "\"imgUrlList\" is not a list of texts"},
        {R"({"adList":[{"imgUrlList":["a",3]}]})", "\"imgUrlList\" is not a list of texts"},
        {R"({"adList":[{}],"config":[]})", "\"config\" is not an object"},
        {R"({"adList":[{}],"config":{"isTest":"yes"}})", "config: \"isTest\" is not true or false"},
        {R"({"adList":[{}],"icon":{"horizontal":1}})", "icon: \"horizontal\" is not a text"},
        {R"({"adList":[{}],"code":"0"})", "\"code\" is not a number"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Answer("callNaviteData", c.json);
        EXPECT_TRUE(log.Contains("native ad dropped")) << c.json;
        EXPECT_TRUE(log.Contains(c.reason)) << c.json;
    }
    EXPECT_TRUE(native->isShowing());
    EXPECT_EQ(native->item().adId, "kept");
    // A refused ad was never shown, so no reportAdShow may be sent for it.
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(Views, MissingFieldsKeepTheirDefaults) {
    // The type is written as 2.0, which counts as a whole number because it has no fraction.
    Answer("callNaviteData", R"({"adList":[{"adId":"bare","creativeType":2.0}]})");
    ASSERT_TRUE(native->isShowing());
    EXPECT_EQ(native->layout(), NativeAdLayout::SmallPicture);
    EXPECT_FALSE(native->config().isTest);
    EXPECT_EQ(native->config().closeBtnWidth, 0);
    EXPECT_TRUE(pictures.empty());  // its layout wants a picture it does not name
}

TEST_F(Views, TheIconVariantReportsWithItsPrefixAndFetchesItsMiniPicture) {
    // The extra text adds an icon object beside the ad list, so it describes the placement and is
    // not part of the ad.
    Answer("callIconNaviteData", AdJson(2, "icon-9", "{}", R"(,"icon":{"type":1,"horizontal":"right",
        "vertical":"top","horizontal_num":40,"vertical_num":120})"));
    // The mini picture is requested after the layout's own pictures. The plain view gets the same
    // icon field but does not fetch it.
    EXPECT_EQ(PictureUrls(), (std::vector<std::string>{"a.png", "icon.png"}));
    EXPECT_EQ(icon->iconLayout().horizontal, "right");
    icon->OnAdClick();
    icon->OnDownloadClick();
    icon->OnCloseClick();
    EXPECT_EQ(TakeSent(), (Commands{{"icon_reportAdShow", "icon-9"},
                                    {"icon_reportAdClick", "icon-9"},
                                    {"icon_startDownload", "icon-9"},
                                    {"icon_reportAdclose", "icon-9"}}));
    EXPECT_FALSE(native->isShowing());
}

TEST_F(Views, TheServiceSwitchesTheIconGroup) {
    Answer("IconSetActive", "false");
    EXPECT_FALSE(icon->groupActive());
    Answer("IconSetActive", "true");
    EXPECT_TRUE(icon->groupActive());
    // Only the exact text "true" switches the group on. Other spellings do not leave it as it was
    // but switch it off, as the step from on to off shows here.
    Answer("IconSetActive", "TRUE");
    EXPECT_FALSE(icon->groupActive());
}

TEST(IconPlacement, SidesAnchorAndOffsetInwards) {
    struct Case {
        const char* h;
        const char* v;
        tl::Vec2 anchor, offset;
    };
    // Offsets point from the anchored edge into the screen: 40 from the right becomes -40, and 120
    // from the top becomes -120. A side that is not recognised, including one in other letter
    // case, anchors at the middle, 0.5, and keeps its positive offset.
    for (const Case& c : std::vector<Case>{{"left", "top", {0, 1}, {40, -120}},
                                           {"right", "bottom", {1, 0}, {-40, 120}},
                                           {"middle", "", {0.5f, 0.5f}, {40, 120}},
                                           {"Left", "TOP", {0.5f, 0.5f}, {40, 120}}}) {
        // The fields in order are type, the two sides, then the horizontal and vertical distance.
        IconAdLayout layout{1, c.h, c.v, 40, 120};
        tl::Vec2 anchor, offset;
        ADCanvasIconInfo::Placement(layout, anchor, offset);
        EXPECT_EQ(anchor.x, c.anchor.x) << c.h;
        EXPECT_EQ(anchor.y, c.anchor.y) << c.v;
        EXPECT_EQ(offset.x, c.offset.x) << c.h;
        EXPECT_EQ(offset.y, c.offset.y) << c.v;
    }
}

TEST(MissingViews, AreLoggedAndTheMessageDropped) {
    adstest::AdsWorld w;
    // Only the receiver is made and no view, so each message below arrives without a target and
    // must end in a log line.
    ClientIdeMessage::GetOrCreate();
    LogCapture log;
    w.Answer("callIconNaviteData", AdJson(2));
    w.Answer("abMask", "");
    w.Answer("callAcceptOperate", "Random props");
    w.Answer("IconSetActive", "true");
    w.Answer("hideNavite", "");
    EXPECT_TRUE(log.Contains("原生ICON加载失败"));
    EXPECT_TRUE(log.Contains("请添加广告预制体"));
    EXPECT_TRUE(log.Contains("abMask without an ad mask view"));
    EXPECT_TRUE(log.Contains("without an operation object"));
    EXPECT_TRUE(log.Contains("IconSetActive without an icon ad view"));
    EXPECT_TRUE(log.Contains("hideNavite without a native ad view"));
}

// ---- real downloads ----

TEST(NativeAdPictures, AreDownloadedAndAFailedOneLeavesThePictureEmpty) {
    tl::testing::LocalHttpServer server;
    // The one route the server knows, so /gone.png is answered with 404.
    server.Route("/fish.png", {200, "image/png", tl::testing::MakePng(8, 4)});
    adstest::AdsWorld w;
    ClientIdeMessage::GetOrCreate();
    auto* view = tl::GameObject::Create("native ad")->AddComponent<ADCanvasInfo>();
    auto& downloader = tl::ImageDownloader::Of(w.world.engine());
    tl::ImageDownloadOptions options;
    // Well under the ten seconds given to WaitIdle, so a stuck request runs out before the wait
    // does.
    options.timeoutMs = 2000;
    downloader.SetOptions(options);
    // Type 8 fills three slots, here with three outcomes: a good picture, a missing one, and an
    // address whose scheme is refused. One failure must not stop the others.
    const std::string json = R"({"adList":[{"adId":"d","creativeType":8,"imgUrlList":[")" + server.Url("/fish.png") +
                             R"(",")" + server.Url("/gone.png") + R"(","ftp://127.0.0.1/x.png"]}]})";
    LogCapture log;
    w.Answer("callNaviteData", json);
    ASSERT_TRUE(downloader.WaitIdle(std::chrono::seconds(10)));
    // WaitIdle only sees the downloads through. Their results are handed to the view by the next
    // frame.
    w.world.Step();
    ASSERT_TRUE(view->picture(0));
    // The width of the generated picture, 8 by 4, shows that the served image was decoded and not
    // replaced by an empty texture.
    EXPECT_EQ(view->picture(0)->width, 8);
    EXPECT_FALSE(view->picture(1));
    EXPECT_FALSE(view->picture(2));
    EXPECT_TRUE(log.Contains("HTTP 404"));
    EXPECT_TRUE(log.Contains("only http and https"));
}

TEST(NativeAdPictures, ADownloadFinishingAfterTheViewIsGoneIsDropped) {
    tl::testing::LocalHttpServer server;
    server.Route("/fish.png", {200, "image/png", tl::testing::MakePng(8, 4)});
    adstest::AdsWorld w;
    ClientIdeMessage::GetOrCreate();
    auto* view = tl::GameObject::Create("native ad")->AddComponent<ADCanvasInfo>();
    w.Answer("callNaviteData", R"({"adList":[{"adId":"d","creativeType":2,"imgUrlList":[")" +
                                   server.Url("/fish.png") + R"("]}]})");
    // The download was started by the answer above, and the view is destroyed without cancelling
    // it.
    tl::Object::Destroy(view->gameObject());
    w.world.Step();
    ASSERT_TRUE(tl::ImageDownloader::Of(w.world.engine()).WaitIdle(std::chrono::seconds(10)));
    w.world.Step(2);  // delivered into a Ref that reads null
    // No callback may be left behind, even though the view it was meant for no longer exists.
    EXPECT_EQ(tl::ImageDownloader::Of(w.world.engine()).waitingCallbacks(), 0u);
}

}  // namespace
