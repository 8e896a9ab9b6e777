// The whole road of a catch on the free-fishing lake, played with the mouse and the keys: cast, bite,
// strike, fight, landing net, hands view, catch panel, keep; the fish is in the stored keep net and was
// reported. A full keep net refuses the fish and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "core/StoredText.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/CatchReports.h"
#include "fishing/FishInfoPanel.h"
#include "fishing/FishRecordPanel.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/HandsOfFish.h"
#include "fishing/LineTensonBar.h"
#include "fishing/Podbierak.h"
#include "scenes/fishing/FishingScenes.h"
#include "tests/support/TestWorld.h"

using tl::GameObject;
using tl::KeyCode;
using tl::Vec3;
using tl::testing::TestWorld;

namespace {

constexpr float kNetWeight = 1.2f;  // kg: from this weight on a fish is landed with the net

// Stands in for the scene's quest and tournament controllers.
class ReportLog : public tl::Component, public ICatchListener {
public:
    std::vector<std::string> lines;
    void Awake() override { CatchReports::Current().Register(*this); }
    void CheckQuestFishTarget(int id, float kg) override { Note("quest", id, kg); }
    void AddFishTournamentTarget(int id, float kg) override { Note("tournament", id, kg); }

private:
    void Note(const char* what, int id, float kg) {
        lines.push_back(std::string(what) + " " + std::to_string(id) + " " + stored_text::FormatWeight(kg));
    }
};

struct CatchRoad {
    explicit CatchRoad(TestWorld& w) : world(w) {
        tl::Audio::Install(world.engine(), tl::AudioOutput::Silent);
        RegisterFishingScenes();
        world.LoadScene("FreeFishingScene");
        world.Step(10);
        fishing = GameObject::FindObjectOfType<FishingScript>();
        fish = GameObject::FindObjectOfType<FishManager>();
        equipment = GameObject::FindObjectOfType<ActiveEqupment>();
        reports = GameObject::Create("QuestAndTournament")->AddComponent<ReportLog>();
    }

    void Note(const std::string& event, bool happened) {
        if (happened && std::find(events.begin(), events.end(), event) == events.end()) events.push_back(event);
    }

    // What the player sees this frame, in the order it first happened.
    void Watch() {
        const FishingMode m = fishing->Mode;
        Note("cast", m == FishingMode::Throwing || m == FishingMode::ThrowingLeft || m == FishingMode::ThrowingRight);
        Note("landing", fishing->isFishingMode);
        Note("strike", FishManager::isCatch());
        Note("fight", FishManager::isCatch() && fishing->lineBar->gameObject()->activeSelf());
        const auto* net = fishing->podbierak ? fishing->podbierak->GetComponent<Podbierak>() : nullptr;
        Note("landing net", net && net->isPodbierakInUse);
        Note("in the net", fish->fishState == FishState::OnPodbierak);
        Note("hands", fishing->handsFishView && fishing->handsFishView->activeSelf());
        Note("catch panel", fish->FishInfoUI && fish->FishInfoUI->activeSelf());
    }

    void Frame() {
        world.Step();
        Watch();
    }

    bool Until(const std::function<bool()>& pred, float seconds) {
        for (int i = static_cast<int>(seconds / world.frameSeconds()); i > 0; --i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }

    // Click the water 13 m ahead and press Enter; let small fish go by and strike the first bite of a
    // fish for the landing net; hold R until the catch panel shows.
    void CatchANetSizedFish() {
        const tl::Transform* t = fishing->transform();
        Vec3 f = t->forward();
        f.y = 0;
        f = f.normalized();
        Vec3 target = t->position() + f * 13.0f + Vec3{f.z, 0, -f.x} * 3.0f;
        target.y = 0;
        const Vec3 screen = tl::Camera::main()->WorldToScreenPoint(target);
        world.Click({screen.x, screen.y});
        world.TapKey(KeyCode::Return);
        Watch();
        ASSERT_TRUE(Until([&] { return fishing->isFishingMode; }, 5.0f)) << "the tackle lands";

        bool hooked = false;
        for (int bite = 0; bite < 200 && !hooked; ++bite) {
            ASSERT_TRUE(Until([&] { return FishManager::isTake() && fish->random_cast == 2; }, 60.0f)) << "a bite";
            if (fish->fish_weight < kNetWeight) {
                ASSERT_TRUE(Until([&] { return !FishManager::isTake(); }, 10.0f));  // too small: let it go
                continue;
            }
            Note("bite", true);
            world.TapKey(KeyCode::Space);
            Watch();
            hooked = FishManager::isCatch();
        }
        ASSERT_TRUE(hooked) << "a fish of " << kNetWeight << " kg or more took the bait and was hooked";
        species = fish->random_fish_id;
        weight = fish->fish_weight;

        world.KeyDown(KeyCode::R);
        const bool landed = Until([&] { return fish->FishInfoUI->activeSelf(); }, 240.0f);
        world.KeyUp(KeyCode::R);
        ASSERT_TRUE(landed) << "reeled in and landed, " << weight << " kg";
    }

    void ClickButton(const char* name) {
        tl::Transform* button = fish->FishInfoUI->transform()->Find(name);
        ASSERT_NE(button, nullptr) << name;
        const tl::Rect r = button->gameObject()->GetComponent<tl::RectTransform>()->WorldRect();
        world.Click({r.x + r.width / 2, r.y + r.height / 2});
        world.Step();
    }

    tl::Text* PanelText(const char* name) const {
        tl::Transform* t = fish->FishInfoUI->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<tl::Text>() : nullptr;
    }

    TestWorld& world;
    FishingScript* fishing = nullptr;
    FishManager* fish = nullptr;
    ActiveEqupment* equipment = nullptr;
    ReportLog* reports = nullptr;
    std::vector<std::string> events;
    int species = -1;
    float weight = 0;
};

TEST(CatchRoad, FromTheCastToTheKeepNetAndBackFromTheStores) {
    TestWorld world(2024);
    tl::LogCapture log;
    CatchRoad road(world);
    ASSERT_NE(road.fishing, nullptr);
    ASSERT_NO_FATAL_FAILURE(road.CatchANetSizedFish());
    const GameManager* gm = GameManager::Instance();

    EXPECT_EQ(road.events, (std::vector<std::string>{"cast", "landing", "bite", "strike", "fight", "landing net",
                                                     "in the net", "hands", "catch panel"}));
    // The hands hold the fish and spread for its size (from their first frame on show).
    world.Step();
    auto* hands = road.fishing->handsFishView->GetComponent<HandsOfFish>();
    ASSERT_TRUE(hands->CastFish);
    EXPECT_NEAR(hands->HandScale, std::max(0.0f, hands->CastFish->transform()->localScale().x - 0.23f), 1e-5f);
    // The catch panel names the fish; the net has room, so no warning.
    EXPECT_EQ(road.PanelText("Name")->text, gm->game_fish[static_cast<size_t>(road.species)].Name);
    EXPECT_EQ(road.PanelText("Weight")->text, gm->ConvertWeight(road.weight));
    EXPECT_EQ(road.PanelText("Info")->text, "");

    road.ClickButton("Keep");
    const auto& net = GameManager::Instance()->PlayerData_.PlayerNets.Fishes;
    ASSERT_EQ(net.size(), 1u) << "kept in the keep net";
    EXPECT_EQ(net[0].ID, road.species);
    EXPECT_FLOAT_EQ(net[0].weight, road.weight);
    const std::string stored = std::to_string(road.species) + ";" + stored_text::FormatWeight(road.weight);
    EXPECT_EQ(tl::SecurePrefs::GetString("NET_FISHES"), stored);
    const std::string fishText = std::to_string(road.species) + " " + stored_text::FormatWeight(road.weight);
    EXPECT_EQ(road.reports->lines, (std::vector<std::string>{"quest " + fishText, "tournament " + fishText}));
    EXPECT_EQ(gm->PlayerData_.TotalCastFish, 1);
    EXPECT_FALSE(FishManager::isCatch());
    EXPECT_FALSE(road.fish->FishInfoUI->activeSelf());
    EXPECT_FALSE(road.fishing->handsFishView->activeSelf());

    // The keep-net button opens the list with the fish in it.
    tl::Transform* netButton = GameObject::Find("FishNetButton")->transform();
    const tl::Rect r = netButton->gameObject()->GetComponent<tl::RectTransform>()->WorldRect();
    world.Click({r.x + r.width / 2, r.y + r.height / 2});
    world.Step(2);
    ASSERT_TRUE(road.equipment->fishNetPanel->activeSelf());
    EXPECT_EQ(road.equipment->fishNetItemsContainer->transform()->childCount(), 1);

    // The next run reads the same keep net back from the stores.
    PlayerData fresh;
    fresh.GetDataFromPrefs();
    ASSERT_EQ(fresh.PlayerNets.Fishes.size(), 1u);
    EXPECT_EQ(fresh.PlayerNets.Fishes[0].ID, road.species);
    EXPECT_NEAR(fresh.PlayerNets.Fishes[0].weight, road.weight, 1e-5f);
    for (const auto& line : log.Lines())
        if (line.level == tl::LogLevel::Error) ADD_FAILURE() << line.text;
}

TEST(CatchRoad, AFullKeepNetRefusesTheFishAndSaysSo) {
    TestWorld world(2024);
    CatchRoad road(world);
    ASSERT_NE(road.fishing, nullptr);
    PlayerData& player = GameManager::Instance()->PlayerData_;
    // The starter net holds 5 kg: 4 kg in it leave less room than any fish for the landing net.
    ASSERT_TRUE(player.AddFishToNet(0, 2.0f));
    ASSERT_TRUE(player.AddFishToNet(1, 2.0f));
    const std::string before = tl::SecurePrefs::GetString("NET_FISHES");
    ASSERT_NO_FATAL_FAILURE(road.CatchANetSizedFish());
    world.Step(2);
    EXPECT_EQ(road.PanelText("Info")->text, FishInfoPanel::kNetFullEn);

    road.ClickButton("Keep");
    world.Step();
    EXPECT_EQ(player.PlayerNets.Fishes.size(), 2u);
    EXPECT_EQ(tl::SecurePrefs::GetString("NET_FISHES"), before);
    EXPECT_TRUE(road.reports->lines.empty()) << "nothing is reported for a refused fish";
    EXPECT_EQ(player.TotalCastFish, 0);
    EXPECT_TRUE(FishManager::isCatch()) << "the fish stays landed";
    EXPECT_TRUE(road.fish->FishInfoUI->activeSelf());
    EXPECT_EQ(road.PanelText("Info")->text, FishInfoPanel::kNetFullEn);
    ASSERT_TRUE(road.equipment->fishNetPanel->activeSelf()) << "the list opens to make room";
    EXPECT_EQ(road.equipment->fishNetItemsContainer->transform()->childCount(), 2);

    // Let it go instead: reported, not kept.
    road.ClickButton("Release");
    EXPECT_FALSE(FishManager::isCatch());
    EXPECT_EQ(player.PlayerNets.Fishes.size(), 2u);
    EXPECT_EQ(road.reports->lines.size(), 2u);
}

TEST(CatchRoad, KeepNetListClosesAndARecordPopsUpOnTheLakeScreen) {
    TestWorld world(5);
    CatchRoad road(world);
    ASSERT_NE(road.equipment, nullptr);
    auto click = [&](GameObject* button) {
        const tl::Rect r = button->GetComponent<tl::RectTransform>()->WorldRect();
        world.Click({r.x + r.width / 2, r.y + r.height / 2});
    };
    GameObject* panel = road.equipment->fishNetPanel.get();
    ASSERT_NE(panel, nullptr);
    // Over the water seen behind it: the press opens the list and aims no cast.
    click(GameObject::Find("FishNetButton"));
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_FALSE(road.fishing->throwButton->activeSelf());
    click(panel->transform()->Find("Close")->gameObject());
    EXPECT_FALSE(panel->activeSelf());

    // An own record: the pop-up on the screen's canvas, in front, paying 50 coins; gone 4 s later.
    PlayerData& player = GameManager::Instance()->PlayerData_;
    const int coins = player.Coins;
    road.equipment->ShowReachFishRecord(0, 1.5f, 0);
    auto* popup = GameObject::FindObjectOfType<FishRecordPanel>();
    ASSERT_NE(popup, nullptr);
    tl::Transform* canvas = GameObject::Find("Canvas")->transform();
    EXPECT_EQ(popup->transform()->parent(), canvas);
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), canvas->childCount() - 1);
    EXPECT_EQ(popup->prizeText->text, "+ 50");
    EXPECT_EQ(player.Coins, coins + 50);
    tl::Ref<FishRecordPanel> ref(popup);
    world.StepSeconds(3.9f);
    EXPECT_TRUE(ref);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
