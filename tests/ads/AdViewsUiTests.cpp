/*
 * Drives the advertising views through the whole message loop: a test feeds in a service answer as
 * JSON or plain text, checks the widgets, then clicks or invokes buttons and compares the commands
 * sent back. TakeSent hands over the commands gathered so far and empties the list, so calling it
 * before an action isolates what that action sends. The last test uses the desktop publisher
 * instead, with its on-screen video placeholder.
 */
#include <gtest/gtest.h>

#include "ads/ADCanvasIconInfo.h"
#include "ads/ADCanvasInfo.h"
#include "ads/AdShowIcon.h"
#include "ads/AdShowNotBtnView.h"
#include "ads/AdShowView.h"
#include "ads/ClientIde.h"
#include "ads/ClientIdeMessage.h"
#include "ads/ClientIdeSystem.h"
#include "ads/JPPDetails.h"
#include "ads/JPrivacyPolicy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/publisher/DesktopPublisher.h"
#include "engine/publisher/DesktopVideoOverlay.h"
#include "engine/publisher/InstallPublisher.h"
#include "engine/ui/UI.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using adstest::Commands;

// The centre of a widget in the coordinates that world.Click takes. The component's object must
// have a RectTransform, as the lookup is not checked for null.
tl::Vec2 CenterOf(tl::Component* c) { return c->gameObject()->GetComponent<tl::RectTransform>()->WorldRect().center(); }

// Base for the view tests: the message receiver exists before any view is made, and whatever its
// creation sent is discarded so that the command lists compared later start empty.
struct UiWorld : ::testing::Test, adstest::AdsWorld {
    void SetUp() override {
        ClientIdeMessage::GetOrCreate();
        TakeSent();
    }
};

// ---- native ad view ----

struct NativeView : UiWorld {
    ADCanvasInfo* view = nullptr;
    std::vector<NativeAdView::PictureDone> pending;
    void SetUp() override {
        UiWorld::SetUp();
        view = ADCanvasInfo::Create();
        // Installed before the first frame and before any ad arrives, so picture requests wait in
        // pending until a test completes them by hand, in whatever order it likes.
        view->pictureLoader = [this](const std::string&, NativeAdView::PictureDone done) {
            pending.push_back(std::move(done));
        };
        world.Step();
    }
};

TEST_F(NativeView, StartsHiddenAndScalesItsCanvasToTheOrientation) {
    EXPECT_FALSE(view->adGroup->activeSelf());
    EXPECT_EQ(view->scaler->referenceResolution.x, 1024.0f);
    EXPECT_EQ(view->scaler->referenceResolution.y, 576.0f);
    // The screen is turned to portrait before a second view is made, and that view has to swap the
    // reference size from 1024 by 576 to 576 by 1024.
    world.engine().settings.screenWidth = 720;
    world.engine().settings.screenHeight = 1280;
    auto* portrait = ADCanvasInfo::Create();
    world.Step();
    EXPECT_EQ(portrait->scaler->referenceResolution.x, 576.0f);
    EXPECT_EQ(portrait->scaler->referenceResolution.y, 1024.0f);
    EXPECT_EQ(portrait->scaler->screenMatchMode, tl::CanvasScaler::ScreenMatchMode::MatchByOrientation);
}

TEST_F(NativeView, TheWidgetsFollowTheAd) {
    // Here creativeType 8 has to show the three-picture group alone; the second answer below uses
    // 7 and has to switch to the video group.
    Answer("callNaviteData", R"({"config":{"isTest":false,"closeBtnWidth":40,"closeBtnHeight":30,"closePosX":250,
        "closePosY":-120},"adList":[{"adId":"a1","title":"Pike week","source":"Lake shop","clickBtnTxt":"Get it",
        "creativeType":8,"imgUrlList":["1","2","3"]}]})");
    EXPECT_TRUE(view->adGroup->activeSelf());
    EXPECT_TRUE(view->threeGroup->activeSelf());
    EXPECT_FALSE(view->smallGroup->activeSelf());
    EXPECT_FALSE(view->largeGroup->activeSelf());
    EXPECT_FALSE(view->videoGroup->activeSelf());
    EXPECT_EQ(view->titleText->text, "Pike week");
    EXPECT_EQ(view->sourceText->text, "Lake shop");
    EXPECT_EQ(view->btnText->text, "Get it");
    auto* close = view->closeBtn->rectTransform();
    EXPECT_EQ(close->sizeDelta().x, 40.0f);
    EXPECT_EQ(close->sizeDelta().y, 30.0f);
    EXPECT_EQ(close->anchoredPosition().x, 250.0f);
    EXPECT_EQ(close->anchoredPosition().y, -120.0f);
    EXPECT_EQ(view->closeBtn->graphic()->color.a, 0.0f);  // transparent unless a test ad

    EXPECT_FALSE(view->threePictures[1]->enabled());  // no picture yet
    ASSERT_EQ(pending.size(), 3u);
    // Only the middle request is completed. Its picture must land in slot 1 and leave slot 0
    // disabled, which shows that each callback is tied to its own slot and not to the order of
    // arrival.
    pending[1](tl::Texture::Make(4, 4));
    EXPECT_TRUE(view->threePictures[1]->enabled());
    EXPECT_TRUE(view->threePictures[1]->texture);
    EXPECT_FALSE(view->threePictures[0]->enabled());

    // A second ad over the first checks the reset: the old group is hidden and its texture
    // dropped, so pictures of the previous ad cannot show under the new one.
    Answer("callNaviteData", R"({"config":{"isTest":true},"adList":[{"adId":"a2","creativeType":7}]})");
    EXPECT_TRUE(view->videoGroup->activeSelf());
    EXPECT_FALSE(view->threeGroup->activeSelf());
    EXPECT_FALSE(view->threePictures[1]->texture);  // cleared by the reset
    EXPECT_EQ(view->closeBtn->graphic()->color.a, 1.0f);
}

TEST_F(NativeView, ClickingTheButtonsReports) {
    // closeBgBtn makes the background count as an ad click too, and the explicit size gives the
    // close button an area that can be hit.
    Answer("callNaviteData", R"({"config":{"isTest":true,"closeBgBtn":true,"closeBtnWidth":50,"closeBtnHeight":50,
        "closePosX":270,"closePosY":140},"adList":[{"adId":"a1","creativeType":5}]})");
    // One frame passes before the rectangles are read for clicking, and anything sent while the ad
    // appeared is thrown away.
    world.Step();
    TakeSent();
    world.Click(CenterOf(view->downloadBtn.get()));
    world.Click(CenterOf(view->adBtn.get()));
    world.Click({5, 5});  // the dimmed background
    // Two identical clicks are expected: one from the ad button, one from the background near the
    // screen corner.
    EXPECT_EQ(TakeSent(), (Commands{{"startDownload", "a1"}, {"reportAdClick", "a1"}, {"reportAdClick", "a1"}}));
    // Closing reports the ad's id and hides the group at once, without another frame.
    world.Click(CenterOf(view->closeBtn.get()));
    EXPECT_EQ(TakeSent(), (Commands{{"reportAdclose", "a1"}}));
    EXPECT_FALSE(view->adGroup->activeSelf());
}

// ---- icon variant ----

TEST_F(UiWorld, TheIconViewPlacesItselfAndFollowsTheService) {
    auto* icon = ADCanvasIconInfo::Create();
    // Drops the callback, so no picture ever arrives; this test is about placement and visibility
    // only.
    icon->pictureLoader = [](const std::string&, NativeAdView::PictureDone) {};
    world.Step();
    // "left" and "bottom" become anchors at 0, 0, and the two numbers become the offset from that
    // corner, here 30 across and 60 up.
    Answer("callIconNaviteData", R"({"icon":{"horizontal":"left","vertical":"bottom","horizontal_num":30,
        "vertical_num":60},"adList":[{"adId":"i1","icon":"i.png","creativeType":5}]})");
    auto* rt = icon->adGroup->GetComponent<tl::RectTransform>();
    EXPECT_EQ(rt->anchorMin().x, 0.0f);
    EXPECT_EQ(rt->anchorMin().y, 0.0f);
    EXPECT_EQ(rt->anchoredPosition().x, 30.0f);
    EXPECT_EQ(rt->anchoredPosition().y, 60.0f);
    EXPECT_TRUE(icon->adGroup->activeSelf());
    EXPECT_TRUE(icon->miniGroup->activeSelf());
    // Hiding and showing again must keep the current ad: the click afterwards still reports i1.
    Answer("IconSetActive", "false");
    EXPECT_FALSE(icon->adGroup->activeSelf());
    Answer("IconSetActive", "true");
    EXPECT_TRUE(icon->adGroup->activeSelf());
    world.Step();
    TakeSent();
    world.Click(CenterOf(icon->adBtn.get()));
    EXPECT_EQ(TakeSent(), (Commands{{"icon_reportAdClick", "i1"}}));
}

// ---- channel-driven visibility ----

TEST_F(UiWorld, AdIconsAndTheAdViewFollowTheChannel) {
    auto* canvas = tl::ui::CreateCanvas("Canvas");
    auto* iconObject = tl::ui::CreateRect("AdIcon", canvas->rectTransform())->gameObject();
    iconObject->AddComponent<AdShowIcon>();
    auto* viewObject = tl::ui::CreateRect("AdView", canvas->rectTransform())->gameObject();
    auto* adView = viewObject->AddComponent<AdShowView>();
    // Makes the buttons as children of the view, each with an Image for the pointer to hit.
    auto make = [&](const char* name) {
        auto* rt = tl::ui::CreateRect(name, viewObject->transform());
        rt->gameObject()->AddComponent<tl::Image>();
        return rt->gameObject()->AddComponent<tl::Button>();
    };
    // The widget fields are filled before the first step, because the components send their
    // opening requests during it.
    adView->policyBtn = make("Policy");
    adView->moreBtn = make("More");
    auto* mail = tl::ui::CreateRect("Mail", viewObject->transform());
    adView->mailObj = mail->gameObject();
    adView->mailText = mail->gameObject()->AddComponent<tl::Text>();
    viewObject->AddComponent<AdShowNotBtnView>();
    world.Step();
    // The opening requests of all three components together: two ask for the channel information
    // and one asks for the icon ad.
    EXPECT_EQ(TakeSent(), (Commands{{"onChannelInfo", ""}, {"onChannelInfo", ""}, {"showIconNavtive", "0_100"}}));

    // The answer mixes true and false, so each widget is seen to follow its own flag: the icon and
    // the More button go, while the policy button and the mail line stay.
    Answer("callChannel", R"({"showAdIcon":false,"ysclBtn":true,"moreGames":false,"showMail":true,"mail":"a@b.c"})");
    EXPECT_FALSE(iconObject->activeSelf());
    EXPECT_TRUE(adView->policyBtn->gameObject()->activeSelf());
    EXPECT_FALSE(adView->moreBtn->gameObject()->activeSelf());
    EXPECT_TRUE(mail->gameObject()->activeSelf());
    EXPECT_EQ(adView->mailText->text, "Email:a@b.c");

    adView->policyBtn->onClick.Invoke();
    EXPECT_EQ(TakeSent(), (Commands{{"YinSiZhengCe", ""}}));
    // Invoke calls the listeners directly, so the More button can be tested although the answer
    // above has hidden it.
    adView->moreBtn->onClick.Invoke();
    EXPECT_EQ(TakeSent(), (Commands{{"ADShowMoreExciting", ""}}));
}

// ---- privacy gate and policy details ----

TEST_F(UiWorld, ThePrivacyGateOpensTheStartSceneAtOnce) {
    tl::Ref<JPrivacyPolicy> gate;
    tl::Ref<tl::GameObject> consent;
    tl::SceneManager::Register("Privacy", 0, [&] {
        // The gate and its consent view are caught while the scene is being built, because the
        // next step already replaces them.
        gate = JPrivacyPolicy::Create();
        consent = gate->consentView;
    });
    // An empty scene is enough: the gate opens build index 1, and only the active scene's index is
    // checked.
    tl::SceneManager::Register("Start", 1, [] {});
    world.LoadScene("Privacy");
    EXPECT_TRUE(consent->activeSelf());
    tl::testing::TestWorld& w = world;
    w.Step();
    EXPECT_EQ(tl::SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_FALSE(gate);  // replaced by the start scene
}

TEST_F(UiWorld, ThePrivacyGateButtons) {
    tl::SceneManager::Register("Start", 1, [] {});
    auto* gate = JPrivacyPolicy::Create();
    EXPECT_FALSE(tl::PlayerPrefs::HasKey(JPrivacyPolicy::kConsentKey));
    // The handlers are called before any step, since one step alone is enough for the gate to move
    // on, as the previous test shows.
    gate->OnExit();
    gate->OnPolicy();
    EXPECT_EQ(TakeSent(), (Commands{{"ADShowQuit", ""}, {"YinSiZhengCe", ""}}));
    gate->OnAgree();
    // Reads the entry by its literal key, so a change to the stored text is noticed: players who
    // had already agreed would otherwise lose their consent.
    EXPECT_EQ(tl::PlayerPrefs::GetString("Agree to the privacy policy"), "Agreed");
    world.Step();
    EXPECT_EQ(tl::SceneManager::GetActiveScene().name, "Start");
}

TEST_F(UiWorld, PolicyDetailsShowTheTextAtTheTopUnlessThereIsNone) {
    auto* canvas = tl::ui::CreateCanvas("Canvas");
    // The component sits on a holder beside the view, not inside it, so it stays active while the
    // view is hidden.
    auto* holder = tl::ui::CreateRect("Details", canvas->rectTransform())->gameObject();
    auto* details = holder->AddComponent<JPPDetails>();
    auto* view = tl::ui::CreateRect("View", canvas->rectTransform());
    view->SetSizeDelta({300, 200});
    auto* scroll = view->gameObject()->AddComponent<tl::ScrollRect>();
    auto* content = tl::ui::CreateRect("Content", view);
    // Content of 2000 units in a view 200 high leaves 1800 to scroll, so the position checked at
    // the end has a real range.
    content->SetSizeDelta({300, 2000});
    scroll->content = content;
    scroll->horizontal = false;
    auto* text = content->gameObject()->AddComponent<tl::Text>();
    details->view = view->gameObject();
    details->text = text;
    details->scroll = scroll;
    // Hidden at first, so that both outcomes can be told apart: "-1" means no text and leaves it
    // hidden, while a real text opens it.
    view->gameObject()->SetActive(false);
    world.Step();
    EXPECT_EQ(TakeSent(), (Commands{{"YinSiZhengCeVal", ""}}));
    Answer("callYSVal", "-1");
    EXPECT_FALSE(view->gameObject()->activeSelf());
    Answer("callYSVal", "Our policy: we keep nothing.");
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_EQ(text->text, "Our policy: we keep nothing.");
    // The scroll position is read a frame after the text arrives; 1 is the top of the content and
    // 0 the bottom.
    world.Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

// ---- the desktop stand-in's placeholder ----

TEST(DesktopPlaceholder, ShowsACountdownAndItsSkipButtonReportsFailure) {
    // Builds its own world instead of using UiWorld, because the desktop publisher is installed
    // before the message receiver is created.
    adstest::AdsWorld w;
    ASSERT_TRUE(tl::InstallPublisher(w.world.engine(), "desktop"));
    ClientIdeMessage::GetOrCreate();
    // Collects the outcomes of both requests in order, so a callback that ran twice would show up
    // as an extra entry.
    std::vector<bool> results;
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool ok) { results.push_back(ok); });
    w.world.Step();
    auto* cover = tl::GameObject::Find("PublisherVideoPlaceholder");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->activeSelf());
    // Searches all the texts under the cover, so the test does not depend on where the caption
    // sits in the hierarchy.
    bool titled = false;
    for (auto* t : cover->GetComponentsInChildren<tl::Text>())
        titled = titled || t->text == "Rewarded video placeholder (desktop stand-in)";
    EXPECT_TRUE(titled);
    auto* skip = cover->transform()->Find("Skip")->gameObject();
    w.world.Click(skip->GetComponent<tl::RectTransform>()->WorldRect().center());
    // After the skip and one more frame the cover is hidden and the caller has received false, so
    // no reward is due.
    w.world.Step();
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(results, (std::vector<bool>{false}));

    // Watched to the end it reports success.
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool ok) { results.push_back(ok); });
    // Nothing is clicked this time: 3.5 s outlasts the countdown, and true is added after the
    // earlier false.
    w.world.StepSeconds(3.5f);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(cover->activeSelf());
}

}  // namespace
