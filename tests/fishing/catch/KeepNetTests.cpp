// Keeping and releasing a landed fish, the keep-net list and letting fish go from it, the fill ring,
// and the reports to the quest and tournament controllers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/ui/UI.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/FishInfoPanel.h"
#include "fishing/FishManager.h"
#include "fishing/KeepNet.h"
#include "fishing/NetFishItem.h"
#include "tests/fishing/catch/CatchTestScene.h"
#include "ui/BKMusic.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tl::SecurePrefs;

namespace catch_test {
namespace {

// The ids also appear as bare numbers in the stored net string and in the listener reports, where
// 2 is a perch.
constexpr int kRoach = 0, kRudd = 1, kPerch = 2;
// The starter keep net (catalogue id 0) holds 5 kg; net 1 holds 15 kg.

struct KeepNetTest : ::testing::Test {
    tl::testing::TestWorld world;
    CatchTestScene scene{world};
    // Returns the live record and not a copy, so checks made after ReloadPlayer see the reloaded
    // values.
    PlayerData& player() { return scene.gm->PlayerData_; }

    std::vector<std::pair<int, float>> NetContents() const {
        std::vector<std::pair<int, float>> out;
        for (const NetFish& f : scene.gm->PlayerData_.PlayerNets.Fishes) out.emplace_back(f.ID, f.weight);
        return out;
    }
    // A plain copy of what a row shows. Whole lists can be compared with ==, and the copy stays
    // valid after the rows themselves are destroyed.
    struct RowView {
        int index;
        std::string name, weight;
        bool iconIsSpecies;
        bool operator==(const RowView&) const = default;
    };
    // Takes the species expected at each position. A row beyond the end of that list gets
    // iconIsSpecies = false, so a surplus row shows up as a mismatch and not as an out-of-range
    // read.
    std::vector<RowView> RowViews(const std::vector<int>& species) const {
        std::vector<RowView> out;
        auto rows = scene.Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            out.push_back({rows[i]->fishIndex, rows[i]->fishName->text, rows[i]->fishWeight->text,
                           i < species.size() && rows[i]->fishImage->sprite == FishIcon(species[i])});
        return out;
    }
};

TEST_F(KeepNetTest, KeepingStoresTheFishCountsItAndEndsTheCatch) {
    scene.Land(kPerch, 1.25f);
    KeepNet::ShowFishNet(*scene.equipment);  // keeping closes an open list
    ASSERT_TRUE(scene.netPanel->activeSelf());

    // Goes through the button and not straight to KeepNet, so the wiring is tested as well.
    scene.keepButton->onClick.Invoke();

    EXPECT_THAT(NetContents(), ElementsAre(std::pair{kPerch, 1.25f}));
    EXPECT_EQ(player().TotalCastFish, 1);
    EXPECT_FLOAT_EQ(player().TotalCastFishWeight, 1.25f);
    EXPECT_FLOAT_EQ(scene.ring->value, 0.25f);  // 1.25 kg of 5
    EXPECT_FALSE(scene.netPanel->activeSelf());
    EXPECT_TRUE(scene.equipment->isAddFishNetShow);
    EXPECT_EQ(scene.equipment->addFishNetShowIcon, FishIcon(kPerch));
    // The fish controller was reset: nothing landed, the catch panel gone.
    EXPECT_FALSE(FishManager::isCatch());
    EXPECT_FLOAT_EQ(scene.fish->fish_weight, 0.0f);
    EXPECT_FALSE(scene.catchPanelObject->activeSelf());

    // What a new run reads back from the stores.
    scene.ReloadPlayer();
    // One fish is stored as id and weight joined by a semicolon; several fish are separated by an
    // asterisk.
    EXPECT_EQ(SecurePrefs::GetString("NET_FISHES"), "2;1.25");
    EXPECT_THAT(NetContents(), ElementsAre(std::pair{kPerch, 1.25f}));
    EXPECT_EQ(player().TotalCastFish, 1);
    EXPECT_FLOAT_EQ(player().TotalCastFishWeight, 1.25f);
}

TEST_F(KeepNetTest, SecondKeepAddsToTheTotals) {
    scene.Land(kRoach, 0.5f);
    KeepNet::KeepFishBtn(*scene.equipment);
    scene.Land(kRudd, 0.75f);
    KeepNet::KeepFishBtn(*scene.equipment);
    EXPECT_THAT(NetContents(), ElementsAre(std::pair{kRoach, 0.5f}, std::pair{kRudd, 0.75f}));
    // The totals are read from the stores without a reload, which shows that each keep saves them:
    // two fish, 0.5 + 0.75 = 1.25 kg. The ring shows 1.25 / 5 = 0.25.
    EXPECT_EQ(SecurePrefs::GetInt("TOTAL_FISH"), 2);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("TOTAL_FISH_WEIGHT"), 1.25f);
    EXPECT_FLOAT_EQ(scene.ring->value, 0.25f);
}

// The net takes a fish that fills it exactly and refuses one a little heavier.
TEST(KeepNetCapacity, DecidesWhetherTheFishFits) {
    // Weights such as 2.75, 2.25 and 2.5 are exact in binary floating point, so the exact-fit case
    // adds up to 5 with no rounding error. 2.75 + 2.26 = 5.01 is just over.
    struct Case {
        std::vector<std::pair<int, float>> inNet;
        float landed;
        bool kept;
    } cases[] = {
        {{}, 5.0f, true},
        {{}, 5.01f, false},
        {{{kRoach, 2.75f}}, 2.25f, true},
        {{{kRoach, 2.75f}}, 2.26f, false},
        {{{kRoach, 2.5f}, {kRudd, 2.5f}}, 0.01f, false},
    };
    for (const Case& c : cases) {
        tl::testing::TestWorld w;
        CatchTestScene s{w};
        s.FillNet(c.inNet);
        // Taken after filling and before the attempt, so a refused keep can be shown to leave the
        // stored text unchanged.
        const std::string stored = SecurePrefs::GetString("NET_FISHES");
        s.Land(kPerch, c.landed);
        SCOPED_TRACE(::testing::Message() << c.inNet.size() << " fish in the net, landed " << c.landed);
        EXPECT_EQ(KeepNet::KeepFishBtn(*s.equipment), c.kept);
        EXPECT_EQ(s.gm->PlayerData_.PlayerNets.Fishes.size(), c.inNet.size() + (c.kept ? 1 : 0));
        EXPECT_EQ(s.gm->PlayerData_.TotalCastFish, c.kept ? 1 : 0);
        // A kept fish resets the catch. A refused one stays landed and opens the net list, so the
        // player can make room and try again.
        EXPECT_EQ(FishManager::isCatch(), !c.kept);
        EXPECT_EQ(s.netPanel->activeSelf(), !c.kept);
        if (!c.kept) {
            EXPECT_EQ(SecurePrefs::GetString("NET_FISHES"), stored);
        }
    }
}

TEST_F(KeepNetTest, AFullNetRefusesTheFishOpensTheListAndTheCatchPanelSaysSo) {
    // 3.0 + 1.5 = 4.5 kg are in the net, so the 1 kg perch would bring it to 5.5 and is refused.
    scene.FillNet({{kRoach, 3.0f}, {kRudd, 1.5f}});
    scene.Land(kPerch, 1.0f);
    world.Step();

    EXPECT_FALSE(KeepNet::KeepFishBtn(*scene.equipment));

    EXPECT_TRUE(scene.netPanel->activeSelf());
    // The list opened by a refusal places the advert just as the keep-net button does.
    EXPECT_EQ(scene.adverts, 1);
    world.Step();
    EXPECT_EQ(RowViews({kRoach, kRudd}),
              (std::vector<RowView>{{0, "Roach", "3.00 <i>kg</i>", true}, {1, "Rudd", "1.50 <i>kg</i>", true}}));
    // Still landed, nothing recorded.
    EXPECT_TRUE(FishManager::isCatch());
    EXPECT_TRUE(scene.catchPanelObject->activeSelf());
    EXPECT_EQ(scene.fish->random_fish_id, kPerch);
    EXPECT_FLOAT_EQ(scene.fish->fish_weight, 1.0f);
    EXPECT_EQ(player().TotalCastFish, 0);
    EXPECT_FALSE(scene.equipment->isAddFishNetShow);
    EXPECT_EQ(scene.catchInfo->text, FishInfoPanel::kNetFullEn);

    // Letting the big roach go makes room; the same fish is then kept.
    scene.Rows()[0]->RemoveFishBtn();
    // With the roach gone the net holds 1.5 kg and the perch makes 2.5, so it fits. The step lets
    // the catch panel work out its warning again and clear it.
    world.Step();
    EXPECT_EQ(scene.catchInfo->text, "");
    EXPECT_TRUE(KeepNet::KeepFishBtn(*scene.equipment));
    EXPECT_THAT(NetContents(), ElementsAre(std::pair{kRudd, 1.5f}, std::pair{kPerch, 1.0f}));
    EXPECT_FALSE(scene.netPanel->activeSelf());
}

TEST_F(KeepNetTest, TheListOpensOnceAndIsBuiltFromTheNetInOrder) {
    // The rudd goes in before the roach although its id is higher, so the expected rows show that
    // the list follows the net's order and is not sorted by species.
    scene.FillNet({{kRudd, 0.4f}, {kRoach, 0.25f}});
    KeepNet::ShowFishNet(*scene.equipment);
    world.Step();
    // The row pointers are kept so that the later comparison can tell the same rows from rebuilt
    // ones with equal contents.
    const auto first = scene.Rows();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(RowViews({kRudd, kRoach}),
              (std::vector<RowView>{{0, "Rudd", "0.40 <i>kg</i>", true}, {1, "Roach", "0.25 <i>kg</i>", true}}));

    // The keep-net button while the list is open neither rebuilds it nor places the advert again.
    scene.FillNet({{kPerch, 1.0f}});
    // The net now holds three fish but the open list stays at two rows, because ShowFishNet leaves
    // an open panel alone.
    KeepNet::ShowFishNet(*scene.equipment);
    world.Step();
    EXPECT_EQ(scene.Rows(), first);
    EXPECT_EQ(scene.adverts, 1);

    // Closed and opened again: rebuilt from the stored net.
    scene.netPanel->SetActive(false);
    // Hiding the panel is enough to count as closed, so this call builds the rows again and places
    // a second advert.
    KeepNet::ShowFishNet(*scene.equipment);
    world.Step();
    EXPECT_EQ(scene.Rows().size(), 3u);
    EXPECT_EQ(scene.adverts, 2);

    // Emptied and opened again: an empty list.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(player().RemoveFishFromNet(0));
    // The list has to be closed first, or the call below would leave the old rows standing.
    scene.netPanel->SetActive(false);
    KeepNet::ShowFishNet(*scene.equipment);
    world.Step();
    EXPECT_TRUE(scene.netPanel->activeSelf());
    EXPECT_THAT(scene.Rows(), IsEmpty());
}

TEST_F(KeepNetTest, ReleasingTheMiddleFishRewritesTheNetTheRowsAndTheRing) {
    BKMusic* music = CreateMusicPlayer();
    // This value reappears below as the volume of the fishing audio source, so it must be set
    // before the release plays the splash.
    music->SetSoundValue(0.4f);
    scene.FillNet({{kRoach, 0.5f}, {kRudd, 1.0f}, {kPerch, 1.5f}});
    // FillNet does not touch the ring, so it is updated by hand: 0.5 + 1.0 + 1.5 = 3 kg of 5 gives
    // 0.6.
    KeepNet::UpdateNetButtonProgressBar(*scene.equipment);
    EXPECT_FLOAT_EQ(scene.ring->value, 0.6f);
    KeepNet::ShowFishNet(*scene.equipment);
    world.Step();
    ASSERT_EQ(scene.Rows().size(), 3u);
    tl::GameObject* middle = scene.Rows()[1]->gameObject();
    // The raw pointer serves only until the click. This reference tells afterwards whether the row
    // object was destroyed.
    tl::Ref<tl::GameObject> middleRef = middle;
    ASSERT_FALSE(scene.fishingSource->isPlaying());

    // A click on the middle row's release control, where the list has laid it out.
    auto* button = middle->transform()->Find("Release");
    ASSERT_NE(button, nullptr);
    // Canvas units are screen pixels in this scene, so the centre of the world rectangle can be
    // used directly as the click position.
    const tl::Rect r = button->gameObject()->GetComponent<tl::RectTransform>()->WorldRect();
    world.Click({r.x + r.width / 2, r.y + r.height / 2});
    // Old rows go at the end of the frame, so the list is read only after a step.
    world.Step();

    EXPECT_THAT(NetContents(), ElementsAre(std::pair{kRoach, 0.5f}, std::pair{kPerch, 1.5f}));
    EXPECT_EQ(SecurePrefs::GetString("NET_FISHES"), "0;0.5*2;1.5");
    // The perch's row changes from index 2 to 1, matching its new place in the net. A stale index
    // would no longer point at its fish.
    EXPECT_EQ(RowViews({kRoach, kPerch}),
              (std::vector<RowView>{{0, "Roach", "0.50 <i>kg</i>", true}, {1, "Perch", "1.50 <i>kg</i>", true}}));
    EXPECT_FALSE(middleRef);
    // 0.5 + 1.5 = 2 kg remain, and 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(scene.ring->value, 0.4f);
    EXPECT_TRUE(scene.fishingSource->isPlaying());  // clip 1 of the sound player: the only one that sounds
    EXPECT_FLOAT_EQ(scene.fishingSource->volume, 0.4f);
    EXPECT_TRUE(scene.netPanel->activeSelf());
    // Letting fish go from the net is not a catch.
    EXPECT_EQ(player().TotalCastFish, 0);
    EXPECT_EQ(scene.adverts, 1);
}

TEST_F(KeepNetTest, ReleasingFromAnEmptiedNetDoesNothing) {
    scene.FillNet({{kRoach, 0.5f}});
    KeepNet::ShowFishNet(*scene.equipment);
    world.Step();
    ASSERT_EQ(scene.Rows().size(), 1u);
    NetFishItem* row = scene.Rows()[0];
    // The net was emptied behind the list's back (another screen sold the fish).
    ASSERT_TRUE(player().RemoveFishFromNet(0));
    // An empty net would give 0, so 0.7 is a marker: if the release recalculated the ring, the
    // value would change.
    scene.ring->value = 0.7f;

    row->RemoveFishBtn();
    world.Step();

    ASSERT_EQ(scene.Rows().size(), 1u);
    // The same pointer means the list was not rebuilt, even though its row no longer matches a
    // fish in the net.
    EXPECT_EQ(scene.Rows()[0], row);
    EXPECT_FLOAT_EQ(scene.ring->value, 0.7f);
    EXPECT_FALSE(scene.fishingSource->isPlaying());
    EXPECT_EQ(SecurePrefs::GetString("NET_FISHES"), "");
}

TEST(KeepNetRing, ShowsTheShareOfTheStoredNetsCapacity) {
    struct Case {
        int net;
        std::vector<std::pair<int, float>> fishes;
        float value;
    } cases[] = {
        {0, {}, 0.0f},
        {0, {{kRoach, 1.0f}, {kRudd, 1.5f}}, 0.5f},
        {0, {{kRoach, 5.0f}}, 1.0f},
        {1, {{kRoach, 3.0f}}, 0.2f},  // 15 kg net
    };
    for (const Case& c : cases) {
        tl::testing::TestWorld w;
        // Set before the scene is built, because the game manager created there has to find the
        // chosen net in the stores.
        SecurePrefs::SetInt("NET", c.net);
        CatchTestScene s{w};
        s.FillNet(c.fishes);
        KeepNet::UpdateNetButtonProgressBar(*s.equipment);
        // The ring component passes its value on to the image during the frame, so the fill amount
        // is only current after a step.
        w.Step();
        SCOPED_TRACE(::testing::Message() << "net " << c.net << ", " << c.fishes.size() << " fish");
        EXPECT_FLOAT_EQ(s.ring->value, c.value);
        // The fill amount has a floor of 0.001: the empty net has value 0 but still draws that
        // sliver.
        EXPECT_FLOAT_EQ(s.ringImage->fillAmount, std::max(c.value, 0.001f));  // the ring follows its value
    }
}

TEST_F(KeepNetTest, KeepAndReleaseAreReportedQuestFirstWhileTheFishIsStillLanded) {
    // Listeners are told in the order they were added, and every listener gets the quest call
    // before the first tournament call.
    scene.AddListener("Q");
    scene.AddListener("T");

    scene.Land(kPerch, 1.25f);
    KeepNet::KeepFishBtn(*scene.equipment);
    // The word "landed" is read from the catch flag during the call, so it proves that the reports
    // go out before the fish controller is reset.
    EXPECT_THAT(scene.reports, ElementsAre("Q quest 2 1.25 landed", "T quest 2 1.25 landed",
                                           "Q tournament 2 1.25 landed", "T tournament 2 1.25 landed"));

    // A released fish counts for quests and tournaments, not for the net or the totals.
    scene.reports.clear();
    scene.Land(kRudd, 0.8f);
    scene.releaseButton->onClick.Invoke();
    EXPECT_THAT(scene.reports, ElementsAre("Q quest 1 0.80 landed", "T quest 1 0.80 landed",
                                           "Q tournament 1 0.80 landed", "T tournament 1 0.80 landed"));
    EXPECT_THAT(NetContents(), ElementsAre(std::pair{kPerch, 1.25f}));
    EXPECT_EQ(player().TotalCastFish, 1);
    EXPECT_FALSE(FishManager::isCatch());
    EXPECT_FALSE(scene.catchPanelObject->activeSelf());

    // A refused keep reports nothing.
    scene.reports.clear();
    // 1.25 kg are already in the net, so 4 kg more would make 5.25 and the keep is refused.
    scene.Land(kRoach, 4.0f);
    EXPECT_FALSE(KeepNet::KeepFishBtn(*scene.equipment));
    EXPECT_THAT(scene.reports, IsEmpty());
}

TEST_F(KeepNetTest, OnlyPresentAndEnabledControllersHearOfTheFish) {
    RecordingListener* disabled = scene.AddListener("disabled");
    // It registered in Awake and stays registered, so its silence comes from being disabled. That
    // is why it hears the next fish once enabled, without registering again.
    disabled->SetEnabled(false);
    RecordingListener* inactive = scene.AddListener("inactive");
    inactive->gameObject()->SetActive(false);
    RecordingListener* destroyed = scene.AddListener("destroyed");
    tl::Object::Destroy(destroyed->gameObject());
    // Destruction takes effect at the end of the frame, so without this step the object would
    // still be there when the fish is reported.
    world.Step();
    RecordingListener* unregistered = scene.AddListener("unregistered");
    // This listener is present and enabled; only its missing registration keeps it silent.
    CatchReports::Current().Unregister(*unregistered);
    scene.AddListener("live");

    scene.Land(kRoach, 0.3f);
    KeepNet::ReleaseFishBtn(*scene.equipment);
    EXPECT_THAT(scene.reports, ElementsAre("live quest 0 0.30 landed", "live tournament 0 0.30 landed"));

    // Switched back on, it hears the next one.
    scene.reports.clear();
    disabled->SetEnabled(true);
    scene.Land(kRoach, 0.3f);
    KeepNet::ReleaseFishBtn(*scene.equipment);
    // Two listeners, the live one and the one switched back on, each get a quest and a tournament
    // call: 2 x 2 = 4.
    EXPECT_EQ(scene.reports.size(), 4u);
}

TEST_F(KeepNetTest, ButtonsWithNoLandedFishChangeNothing) {
    scene.AddListener("Q");
    // The flag is static and not part of the scene object, so the test first makes sure that
    // nothing counts as landed.
    ASSERT_FALSE(FishManager::isCatch());
    EXPECT_FALSE(KeepNet::KeepFishBtn(*scene.equipment));
    KeepNet::ReleaseFishBtn(*scene.equipment);
    EXPECT_THAT(NetContents(), IsEmpty());
    EXPECT_EQ(player().TotalCastFish, 0);
    EXPECT_THAT(scene.reports, IsEmpty());
}

}  // namespace
}  // namespace catch_test
