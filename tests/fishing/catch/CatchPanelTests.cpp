// The catch panel's name, weight and net-full warning, and the record pop-up with its texts, prize
// and self-removal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UI.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishInfoPanel.h"
#include "fishing/FishManager.h"
#include "fishing/FishRecordPanel.h"
#include "fishing/KeepNet.h"
#include "tests/fishing/catch/CatchTestScene.h"
#include "ui/LanguageManager.h"

namespace catch_test {
namespace {

// The ids follow the catalogue order, because FishIcon uses the id as a position in the icon list.
constexpr int kRoach = 0, kPerch = 2;

// The world is declared before the scene because members are built in this order and the scene's
// constructor already steps the world.
struct CatchPanelTest : ::testing::Test {
    tl::testing::TestWorld world;
    CatchTestScene scene{world};
};

TEST_F(CatchPanelTest, NamesTheLandedFishEachTimeItIsShown) {
    scene.Land(kPerch, 1.25f);
    world.Step();
    // The scene builder never assigns this field, so a match means the panel looked the controller
    // up.
    EXPECT_EQ(scene.catchPanel->fishManager.get(), scene.fish);  // found by itself
    EXPECT_EQ(scene.catchName->text, "Perch");
    EXPECT_EQ(scene.catchWeight->text, "1.25 <i>kg</i>");
    EXPECT_EQ(scene.catchInfo->text, "");

    // The panel has to go inactive here. Land only calls SetActive(true), and the texts are
    // refilled by that activation, as the checks below without a step show.
    KeepNet::ReleaseFishBtn(*scene.equipment);
    ASSERT_FALSE(scene.catchPanelObject->activeSelf());

    // The next fish, shown in pounds and with Chinese publisher texts.
    LanguageManager::mLanguage() = Language::Chinese;
    // Unit 1 shows pounds while the stored weight stays in kilograms: 0.5 kg is about 1.102 lb,
    // shown as 1.10.
    scene.gm->PlayerData_.weight_unit = 1;
    scene.Land(kRoach, 0.5f);
    EXPECT_EQ(scene.catchName->text, "拟鲤");
    EXPECT_EQ(scene.catchWeight->text, "1.10 <i>lb</i>");
}

TEST(CatchPanelWarning, ShownWhileTheNetHasNoRoomForTheFish) {
    // The starter net holds 5 kg and an exact fit is allowed: 4 + 1 = 5 gives no warning, 4 + 1.01
    // = 5.01 does, and a net already at 5 has no room even for 0.01.
    struct Case {
        float inNet, landed;
        bool warns;
    } cases[] = {{0.0f, 1.0f, false}, {4.0f, 1.0f, false}, {4.0f, 1.01f, true}, {5.0f, 0.01f, true}};
    for (const Case& c : cases) {
        tl::testing::TestWorld w;
        CatchTestScene s{w};
        if (c.inNet > 0) s.FillNet({{kRoach, c.inNet}});
        s.Land(kPerch, c.landed);
        EXPECT_EQ(s.catchInfo->text, "") << "cleared when shown";
        // The warning is worked out during the frame and not on activation, so it can only be
        // checked after a step.
        w.Step();
        EXPECT_EQ(s.catchInfo->text, c.warns ? FishInfoPanel::kNetFullEn : "")
            << c.inNet << " kg in the net, landed " << c.landed;
    }
}

TEST_F(CatchPanelTest, TheWarningFollowsThePublisherLanguage) {
    LanguageManager::mLanguage() = Language::Chinese;
    scene.FillNet({{kRoach, 5.0f}});
    scene.Land(kPerch, 1.0f);
    world.Step();
    EXPECT_EQ(scene.catchInfo->text, "渔笼满了,请放生不想要的鱼.");
}

struct RecordPopupTest : CatchPanelTest {
    // The scene leaves this prefab unset, so the pop-up tests supply it here.
    void SetUp() override { scene.equipment->reachFishRecordPrefab = std::make_shared<tl::Prefab>(RecordTemplate()); }
    // Returns the pop-up only if there is exactly one. Two pop-ups also give null, so a test that
    // needs one fails on a duplicate.
    FishRecordPanel* Popup() const {
        auto panels = scene.canvas->gameObject()->GetComponentsInChildren<FishRecordPanel>(true);
        return panels.size() == 1 ? panels[0] : nullptr;
    }
};

TEST(RecordPopup, ShowsTheKindOfRecordAndPaysItsPrize) {
    // Kinds 0 and 1 overwrite both texts and pay 50 or 500 coins. Kind 2 sets its title but hides
    // the prize and pays nothing. An unknown kind such as 7 leaves the template's texts and prize
    // object as they were, which the "authored" strings make visible.
    struct Case {
        int type;
        std::string title, prize;
        bool prizeShown;
        int coins;
    } cases[] = {
        {0, "New personal record!", "+ 50", true, 50},
        {1, "Record broken!", "+ 500", true, 500},
        {2, "New record set!", "authored prize", false, 0},
        {7, "authored title", "authored prize", true, 0},
    };
    for (const Case& c : cases) {
        tl::testing::TestWorld w;
        CatchTestScene s{w};
        s.equipment->reachFishRecordPrefab = std::make_shared<tl::Prefab>(RecordTemplate());
        const int before = s.gm->PlayerData_.Coins;
        KeepNet::ShowReachFishRecord(*s.equipment, kPerch, 2.5f, c.type);
        SCOPED_TRACE(::testing::Message() << "record kind " << c.type);
        auto panels = s.canvas->gameObject()->GetComponentsInChildren<FishRecordPanel>(true);
        ASSERT_EQ(panels.size(), 1u);
        FishRecordPanel* p = panels[0];
        EXPECT_EQ(p->mainText->text, c.title);
        EXPECT_EQ(p->fishText->text, "Perch 2.50 <i>kg</i>");
        EXPECT_EQ(p->fishImage->sprite, FishIcon(kPerch));
        EXPECT_EQ(p->prizeText->text, c.prize);
        EXPECT_EQ(p->coinsPrize->activeSelf(), c.prizeShown);
        EXPECT_EQ(s.gm->PlayerData_.Coins, before + c.coins);
    }
}

TEST_F(RecordPopupTest, SitsOnTopOfTheCanvasCentredAndRemovesItselfAfterFourSeconds) {
    KeepNet::ShowReachFishRecord(*scene.equipment, kRoach, 0.3f, 0);
    FishRecordPanel* popup = Popup();
    ASSERT_NE(popup, nullptr);
    tl::Transform* canvas = scene.canvas->transform();
    EXPECT_EQ(popup->transform()->parent(), canvas);
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), canvas->childCount() - 1);
    const tl::Vec2 at = popup->GetComponent<tl::RectTransform>()->anchoredPosition();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 0.0f);

    // The reference turns false once the object is destroyed, whereas the raw pointer would dangle
    // after the second step.
    tl::Ref<FishRecordPanel> ref = popup;
    // 3.9 s and then 0.2 s more bracket the four-second lifetime, at 3.9 and 4.1.
    world.StepSeconds(3.9f);
    EXPECT_TRUE(ref);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

// Uses the base fixture on purpose: its scene has no record prefab. Kind 1 would otherwise pay 500
// coins, so unchanged coins show that payment depends on the template.
TEST_F(CatchPanelTest, NoRecordTemplateShowsAndPaysNothing) {
    const int before = scene.gm->PlayerData_.Coins;
    KeepNet::ShowReachFishRecord(*scene.equipment, kRoach, 0.3f, 1);
    EXPECT_TRUE(scene.canvas->gameObject()->GetComponentsInChildren<FishRecordPanel>(true).empty());
    EXPECT_EQ(scene.gm->PlayerData_.Coins, before);
}

TEST_F(RecordPopupTest, AnUnknownSpeciesIsLoggedAndShowsNothing) {
    tl::LogCapture log;
    const int before = scene.gm->PlayerData_.Coins;
    // Kind 1 carries a prize, so the unchanged coins below show that an unknown species stops the
    // call before anything is paid.
    KeepNet::ShowReachFishRecord(*scene.equipment, 999, 0.3f, 1);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(scene.gm->PlayerData_.Coins, before);
    EXPECT_TRUE(log.Contains("no species 999"));
}

}  // namespace
}  // namespace catch_test
