/*
 * Exercises the player's saved state through a started game manager, comparing both the cached
 * fields and the exact text or number written to the preference stores. The fixture gives a test a
 * fresh world, and Restart wipes the fields and reads them back, which shows what would survive a
 * new run. Most tests are scripts: a later expectation depends on what the earlier calls stored,
 * so their lines cannot be reordered freely. The last test turns to the engine side and checks how
 * the graphics level reaches a terrain.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "core/StoredText.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"
#include "tests/support/TestWorld.h"

using tl::SecurePrefs;
using tl::testing::TestWorld;

namespace {

// A world with a started game manager on a fresh install.
class PlayerDataTest : public ::testing::Test {
protected:
    // The step lets the manager start before a test touches it; the assertion then makes sure the
    // fixture's pointer and the global instance are the same object, as code under test may reach
    // the manager either way.
    void SetUp() override {
        gm = CreateGameManagerObject();
        world.Step();
        ASSERT_EQ(GameManager::Instance(), gm);
    }
    PlayerData& pd() { return gm->PlayerData_; }
    void Restart() {
        // A new run reads everything back from the stores.
        gm->PlayerData_ = PlayerData{};
        // The fields were reset just before, so a value seen after this call comes from the stores
        // or from the defaults, not from the earlier run.
        gm->PlayerData_.GetDataFromPrefs();
    }
    TestWorld world;
    GameManager* gm = nullptr;
};

TEST_F(PlayerDataTest, FreshInstallDefaults) {
    // Starter tackle is item 0 with an amount of -1 in these six lists. That amount is not used up
    // or added to: the step table below expects bait 0 to refuse 5 more and stay "0;-1".
    for (auto* list : {&pd().PlayerRods, &pd().PlayerReels, &pd().PlayerLines, &pd().PlayerHooks, &pd().PlayerFloats,
                       &pd().PlayerBaits}) {
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0].ID, 0);
        EXPECT_EQ((*list)[0].Ilosc, -1);
    }
    EXPECT_TRUE(pd().PlayerBoats.empty());
    EXPECT_TRUE(pd().PlayerSonars.empty());
    EXPECT_TRUE(pd().PlayerGroundbaits.empty());
    EXPECT_EQ(pd().idcurrentNet, 0);
    EXPECT_EQ(pd().PlayerCatapult.ID, -1);
    ASSERT_EQ(pd().PlayerLicence.size(), 12u);
    EXPECT_TRUE(pd().PlayerLicence[0].isLicence);
    for (size_t i = 1; i < 12; ++i) EXPECT_FALSE(pd().PlayerLicence[i].isLicence);
    EXPECT_EQ(pd().Coins, 0);
    EXPECT_EQ(pd().Level, 1);
    EXPECT_EQ(pd().Name, "PLAYER");
    EXPECT_EQ(pd().GameOld, 0);
    EXPECT_EQ(pd().LastDayGame, 1);
    EXPECT_EQ(pd().PlayerID, -1);
    EXPECT_EQ(pd().graphic_level, 2);
}

TEST_F(PlayerDataTest, AddSubItemTable) {
    struct Step {
        int id;
        const char* type;
        int amount;
        bool ok;
        const char* key;
        const char* stored;  // the key's text afterwards
    };
    // The rows run in order on the same player, so a row starts from the text the earlier ones
    // left. Entries are "id;amount" joined by '*': "0;-1*4;3" holds item 0 with amount -1 and
    // three of item 4. When an amount drops to zero or below, the entry goes, which turns "1;20"
    // into an empty text after -20.
    const Step steps[] = {
        {4, "Hook", 3, true, "HOOKS", "0;-1*4;3"},
        {4, "Hook", -3, true, "HOOKS", "0;-1"},
        {0, "Bait", 5, false, "BAITS", "0;-1"},
        {0, "Boat", 1, true, "BOATS", "0;1"},
        {2, "Boat", 1, true, "BOATS", "0;1*2;1"},
        {0, "Boat", 2, true, "BOATS", "0;3*2;1"},
        {7, "Rod", -1, false, "RODS", "0;-1"},   // removing what is not owned
        {7, "Rod", 0, false, "RODS", "0;-1"},    // adding nothing
        {1, "Groundbait", 20, true, "GROUNDBAITS", "1;20"},
        {1, "Groundbait", -20, true, "GROUNDBAITS", ""},
        {3, "Sonar", 1, true, "SONARS", "3;1"},
        {3, "Sonar", -5, true, "SONARS", ""},    // removing more than held removes the entry
        {2, "Line", 150, true, "LINES", "0;-1*2;150"},
        {2, "Line", -1, true, "LINES", "0;-1*2;149"},
        {1, "Spaceship", 1, false, "RODS", "0;-1"},
        {1, "rod", 1, false, "RODS", "0;-1"},    // keys are case-sensitive
    };
    for (const auto& s : steps) {
        EXPECT_EQ(pd().AddSubItem(s.id, s.type, s.amount), s.ok) << s.type << " " << s.id << " " << s.amount;
        // A refused change leaves the key as it was, absent on a fresh install.
        const std::string stored = SecurePrefs::HasKey(s.key) ? SecurePrefs::GetString(s.key) : "0;-1";
        EXPECT_EQ(stored, s.stored) << s.type << " " << s.id << " " << s.amount;
    }
    EXPECT_TRUE(pd().PlayerGroundbaits.empty());
    ASSERT_EQ(pd().PlayerLines.size(), 2u);
    EXPECT_EQ(pd().PlayerLines[1].Ilosc, 149);
    EXPECT_TRUE(pd().CheckIsOwnedItem(0, "Bait"));
    EXPECT_FALSE(pd().CheckIsOwnedItem(2, "Line")) << "only baits answer the ownership question";
}

TEST_F(PlayerDataTest, NetAndCatapultAreSingleItems) {
    // Net 0 is the one a fresh player already has, so adding it is refused, and giving up net 2
    // falls back to 0.
    EXPECT_FALSE(pd().AddSubItem(0, "Net", 1));
    EXPECT_TRUE(pd().AddSubItem(2, "Net", 1));
    // The fallback -5 matches no expected value, so a key that was not written cannot pass as a
    // stored 2.
    EXPECT_EQ(SecurePrefs::GetInt("NET", -5), 2);
    EXPECT_EQ(pd().PlayerNets.ID, 2);
    EXPECT_TRUE(pd().AddSubItem(2, "Net", -1));
    EXPECT_EQ(pd().idcurrentNet, 0);
    // For the catapult 0 is a real item and -1 means none, unlike the net, where 0 is refused.
    EXPECT_TRUE(pd().AddSubItem(0, "Catapult", 1));
    EXPECT_EQ(pd().PlayerCatapult.ID, 0);
    EXPECT_TRUE(pd().AddSubItem(1, "Catapult", 1));
    // The id given here is 2 although catapult 1 is owned; the removal still succeeds.
    EXPECT_TRUE(pd().AddSubItem(2, "Catapult", -1));
    EXPECT_EQ(SecurePrefs::GetInt("CATAPULT", 9), -1) << "removal clears whatever catapult was owned";
}

TEST_F(PlayerDataTest, CoinsAndOneTimeRewards) {
    // Spending down to exactly zero is allowed: 10 - 10 = 0. Taking 10 from 9 is refused and must
    // leave the stored 9 untouched.
    EXPECT_TRUE(pd().AddSubCoins(10));
    EXPECT_TRUE(pd().AddSubCoins(-10));
    EXPECT_EQ(pd().Coins, 0);
    EXPECT_TRUE(pd().AddSubCoins(9));
    EXPECT_FALSE(pd().AddSubCoins(-10));
    EXPECT_EQ(SecurePrefs::GetInt("COINS", -1), 9);
    // The balance is read from the store, not the cached field.
    SecurePrefs::SetInt("COINS", 100);
    EXPECT_TRUE(pd().AddSubCoins(-50));
    EXPECT_EQ(pd().Coins, 50);
    pd().SetTutorialDone();
    // The repeated call must pay nothing: 50 + 500 = 550. The share reward below follows the same
    // pattern, 550 + 1000 = 1550.
    pd().SetTutorialDone();
    EXPECT_EQ(pd().Coins, 550);
    pd().SetShare(1);
    pd().SetShare(1);
    EXPECT_EQ(pd().Coins, 1550) << "the share prize is paid while is_share is 0 only";
    EXPECT_TRUE(pd().AddTotalFish(1.25f));
    EXPECT_TRUE(pd().AddTotalFish(0.5f));
    EXPECT_EQ(SecurePrefs::GetInt("TOTAL_FISH"), 2);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("TOTAL_FISH_WEIGHT"), 1.75f);
    pd().IncLevel();
    EXPECT_EQ(SecurePrefs::GetInt("LEVEL"), 2);
    // With this flag set, registering keeps the current name but still takes over the id and the
    // country.
    SecurePrefs::SetInt("isChangeName", 1);
    pd().RegisterToServer(42, "Marta", "Poland");
    EXPECT_EQ(pd().Name, "PLAYER") << "a changed name is kept";
    EXPECT_EQ(SecurePrefs::GetInt("PLAYER_ID"), 42);
    EXPECT_EQ(pd().Country, "Poland");
}

TEST_F(PlayerDataTest, KeepNetFillsExactlyAndRoundTrips) {
    // The volume comes from the loaded catalogue, so the test keeps working when the net's size is
    // changed there, as long as it stays above 1.
    const float volume = gm->game_nets[0].Volume;
    ASSERT_GT(volume, 1.0f);
    EXPECT_TRUE(pd().AddFishToNet(3, volume - 0.5f));
    // Only 0.5 is free at this point, so 0.6 is refused, and the refused fish must not appear in
    // the stored text checked below.
    EXPECT_FALSE(pd().AddFishToNet(1, 0.6f));
    EXPECT_TRUE(pd().AddFishToNet(1, 0.5f)) << "a fish that exactly fills the net is accepted";
    EXPECT_NEAR(pd().GetFreeVolumeNet(), 0.0f, 1e-5);
    std::string stored = SecurePrefs::GetString("NET_FISHES");
    EXPECT_EQ(stored, "3;" + stored_text::FormatWeight(volume - 0.5f) + "*1;0.5");
    Restart();
    ASSERT_EQ(pd().PlayerNets.Fishes.size(), 2u);
    EXPECT_FLOAT_EQ(pd().PlayerNets.Fishes[0].weight, volume - 0.5f);
    // Removal goes by position, not by fish id: dropping position 0 removes fish 3 and moves fish
    // 1 into its place, so the next call uses 0 again.
    EXPECT_TRUE(pd().RemoveFishFromNet(0));
    EXPECT_EQ(SecurePrefs::GetString("NET_FISHES"), "1;0.5");
    EXPECT_TRUE(pd().RemoveFishFromNet(0));
    // The fallback "?" tells an emptied key from a missing one: after the last fish the key must
    // exist and hold an empty text.
    EXPECT_EQ(SecurePrefs::GetString("NET_FISHES", "?"), "");
    EXPECT_TRUE(pd().PlayerNets.Fishes.empty());
    EXPECT_FALSE(pd().RemoveFishFromNet(0));
}

TEST_F(PlayerDataTest, LicencesAndTheirPrices) {
    // The price is read rather than written here, and granting exactly that amount shows that a
    // balance equal to the price is enough and ends at 0.
    const int price = pd().GetLicencePrize(1);
    ASSERT_GT(price, 0);
    EXPECT_FALSE(pd().BuyLicence(1)) << "no coins yet";
    EXPECT_FALSE(pd().PlayerLicence[1].isLicence);
    pd().AddSubCoins(price);
    EXPECT_TRUE(pd().BuyLicence(1));
    EXPECT_EQ(pd().Coins, 0);
    EXPECT_EQ(SecurePrefs::GetString("LICENCE"), "1;1;0;0;0;0;0;0;0;0;0;0");
    // Twelve licences make 0 to 11 the valid positions; 12 and -1 lie just outside either end and
    // must leave the text as it was.
    pd().Addlicence(12);
    pd().Addlicence(-1);
    EXPECT_EQ(SecurePrefs::GetString("LICENCE"), "1;1;0;0;0;0;0;0;0;0;0;0");
    tl::LogCapture log;
    EXPECT_FALSE(pd().BuyLicence(40));
    EXPECT_TRUE(log.Contains("unknown location 40"));
}

TEST_F(PlayerDataTest, QuestProgress) {
    EXPECT_EQ(pd().GetIdQestTargetLocationIsNotReached(2, 1), 0);
    pd().AddQestTargetReached(2, 1, 0);
    pd().AddQestTargetReached(2, 1, 1);
    // Locations are separated by ';' and the six targets inside one by '*'. Location 1 has its
    // first two targets set, so the next open one is 2.
    EXPECT_EQ(SecurePrefs::GetString("COUNTRY_2"), "0*0*0*0*0*0;1*1*0*0*0*0");
    EXPECT_EQ(pd().GetIdQestTargetLocationIsNotReached(2, 1), 2);
    // The result -1 covers two situations: a location that does not exist, as here, and one with
    // no open target left, as checked further down.
    EXPECT_EQ(pd().GetIdQestTargetLocationIsNotReached(2, -1), -1);
    EXPECT_TRUE(pd().GetQestTargetIsReached(2, 1, 1));
    EXPECT_FALSE(pd().GetQestTargetIsReached(2, 0, 1));
    for (int t = 2; t < 6; ++t) pd().AddQestTargetReached(2, 1, t);
    EXPECT_TRUE(pd().GetQestTargetsInLocationIsReached(2, 1));
    EXPECT_EQ(pd().GetIdQestTargetLocationIsNotReached(2, 1), -1);
    // Location 1 is complete but location 0 is still untouched, and the country counts as reached
    // only once both are done.
    EXPECT_FALSE(pd().GetQestCountryIsReached(2));
    for (int t = 0; t < 6; ++t) pd().AddQestTargetReached(2, 0, t);
    EXPECT_TRUE(pd().GetQestCountryIsReached(2));
    EXPECT_FALSE(pd().GetQestCountryIsReached(3)) << "other countries are untouched";
    pd().AddQestTargetReached(2, 5, 0);  // outside the stored shape: nothing stored
    EXPECT_FALSE(pd().GetQestTargetsInLocationIsReached(2, 5));
}

TEST_F(PlayerDataTest, MalformedStoredTextNeverCrashesOrLosesWhatWasStored) {
    tl::LogCapture log;
    // Splitting at '*' gives six pieces, of which only "0;-1" and "4;2" can be read; the other
    // four must be skipped in the list yet kept in the text.
    SecurePrefs::SetString("HOOKS", "0;-1*x;3*4;2*5*;*6;;");
    pd().GetHooks();
    ASSERT_EQ(pd().PlayerHooks.size(), 2u);
    EXPECT_EQ(pd().PlayerHooks[1].ID, 4);
    EXPECT_TRUE(log.Contains("malformed"));
    EXPECT_TRUE(pd().AddSubItem(4, "Hook", 1));
    EXPECT_EQ(SecurePrefs::GetString("HOOKS"), "0;-1*x;3*4;3*5*;*6;;") << "the unreadable pieces stay as they were";
    SecurePrefs::SetString("NET_FISHES", "2;1.5*bad*3;nan*1;0.25");
    pd().GetNets();
    ASSERT_EQ(pd().PlayerNets.Fishes.size(), 2u);
    // Position 1 counts readable fish only, so it means "1;0.25", the fourth piece of the text,
    // and not "bad", the second.
    EXPECT_TRUE(pd().RemoveFishFromNet(1));
    EXPECT_EQ(SecurePrefs::GetString("NET_FISHES"), "2;1.5*bad*3;nan");
}

TEST_F(PlayerDataTest, SettingsAndGraphicsLevel) {
    // The graphics level lives in the plain store, while the sound switch is kept in the secure
    // one.
    tl::PlayerPrefs::SetInt("GRAPHICS", 3);
    SecurePrefs::SetInt("SOUND", 0);
    Restart();
    EXPECT_EQ(pd().graphic_level, 3);
    pd().SetGraphicsQuality();
    auto& s = world.engine().settings;
    EXPECT_EQ(s.qualityLevel, 3);
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.vSyncCount, 0);
    EXPECT_EQ(s.targetFrameRate, 30);
    pd().graphic_level = 2;
    pd().SetGraphicsQuality();
    EXPECT_FALSE(s.fog) << "fog only above level 2";
}

}  // namespace

#include "engine/render/Terrain.h"

namespace {

TEST(GraphicsLevel, TerrainDistancesAndFoliageFollowTheLevel) {
    TestWorld world;
    GameManager* gm = CreateGameManagerObject();
    world.Step();
    auto* terrain = tl::GameObject::Create("Terrain")->AddComponent<tl::Terrain>();
    struct Case { int level; float base, detail, trees; bool foliage; };
    // The distances grow with the level: the base map gets 5 per level and details and trees 10,
    // so level 3 gives 15, 30 and 30. Level 0 also switches the foliage off.
    const Case cases[] = {{0, 0, 0, 0, false}, {1, 5, 10, 10, true}, {3, 15, 30, 30, true}};
    for (const auto& c : cases) {
        gm->PlayerData_.graphic_level = c.level;
        gm->PlayerData_.SetGraphicsQuality();
        EXPECT_FLOAT_EQ(terrain->basemapDistance, c.base);
        EXPECT_FLOAT_EQ(terrain->detailObjectDistance, c.detail);
        EXPECT_FLOAT_EQ(terrain->treeBillboardDistance, c.trees);
        EXPECT_FLOAT_EQ(terrain->treeDistance, c.trees);
        EXPECT_EQ(terrain->drawTreesAndFoliage, c.foliage);
    }
    // The terrain still holds level 3's base distance of 15. Level 2 would make it 10, so an
    // unchanged 15 proves that it was skipped.
    terrain->gameObject()->SetActive(false);
    gm->PlayerData_.graphic_level = 2;
    gm->PlayerData_.SetGraphicsQuality();
    EXPECT_FLOAT_EQ(terrain->basemapDistance, 15) << "an inactive terrain is left alone";
}

}  // namespace
