/*
 * Tests two timed advertising widgets, the rocking ad button and the rating dialog, by stepping a
 * simulated world and checking values between frames. The rating tests start from 100 stored coins
 * and replace the URL opener with a recorder, so payment, store visits and the dialog's removal
 * can all be observed.
 */
#include <gtest/gtest.h>

#include "ads/AdBtnAnime.h"
#include "ads/AdServices.h"
#include "ads/RateApp.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/ui/UI.h"
#include "tests/support/TestWorld.h"

namespace {

// Frames of 0.1 s keep the timings exact.
struct Animated : ::testing::Test {
    tl::testing::TestWorld world{1u, 0.1f};
};

TEST_F(Animated, AnAdButtonRocksTo20DegreesAndBackOnRealTime) {
    auto* button = tl::ui::CreateRect("AdButton", static_cast<tl::Transform*>(nullptr))->gameObject();
    auto* anime = button->AddComponent<AdBtnAnime>();
    anime->fadeTime = 1.0f;
    tl::Time::SetTimeScale(0.0f);  // game time stopped: the rocking goes on
    // Euler angles may come back as 0 to 360, so a small negative tilt is folded to its signed
    // form: 350 becomes -10.
    auto z = [&] {
        float e = button->transform()->localEulerAngles().z;
        return e > 180.0f ? e - 360.0f : e;
    };
    // Five frames are 0.5 s, half of fadeTime, so the button is halfway to 20 degrees. A full
    // swing out and back takes 20 frames.
    world.Step(5);
    EXPECT_NEAR(z(), 10.0f, 2.5f);
    world.Step(5);
    EXPECT_NEAR(z(), 20.0f, 2.5f);
    world.Step(5);
    EXPECT_NEAR(z(), 10.0f, 2.5f);
    world.Step(5);
    EXPECT_NEAR(z(), 0.0f, 2.5f);
    world.Step(10);
    EXPECT_NEAR(z(), 20.0f, 2.5f);  // without end
}

struct Rate : Animated {
    RateApp* dialog = nullptr;
    // Tests as false once the object is destroyed, which the raw dialog pointer cannot show.
    tl::Ref<tl::GameObject> object;
    std::vector<std::string> opened;
    void SetUp() override {
        AdServices::Current().openUrl = [this](const std::string& url) { opened.push_back(url); };
        tl::SecurePrefs::SetInt("COINS", 100);
        dialog = RateApp::Create();
        object = dialog->gameObject();
    }
    int Coins() { return tl::SecurePrefs::GetInt("COINS", 0); }
};

TEST_F(Rate, FadesIn) {
    world.Step();
    EXPECT_LT(dialog->group->alpha, 0.5f);
    world.Step(5);
    EXPECT_FLOAT_EQ(dialog->group->alpha, 1.0f);
}

TEST_F(Rate, RatingOpensTheStorePageAndPays500CoinsASecondLater) {
    world.Step(6);
    dialog->Rate();
    EXPECT_EQ(opened, (std::vector<std::string>{AdServices::Current().rateUrl}));
    EXPECT_EQ(tl::SecurePrefs::GetInt("RATE", 0), 1);
    // Must not open the page or pay again; the final checks expect one URL and 600 coins.
    dialog->Rate();  // a second press while it fades out
    // Brackets the one second delay: nothing is paid after 0.9 s, and 100 + 500 coins are there
    // after 1.1 s.
    world.Step(9);
    EXPECT_EQ(Coins(), 100);
    world.Step(2);
    EXPECT_EQ(Coins(), 600);
    EXPECT_TRUE(object);
    world.Step(3);
    EXPECT_FALSE(object);  // gone 0.3 s after paying
    EXPECT_EQ(Coins(), 600);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Rate, ClosingMarksTheGameRatedAndPaysNothing) {
    world.Step(6);
    dialog->Close();
    EXPECT_EQ(tl::SecurePrefs::GetInt("RATE", 0), 1);
    // At 0.6 s the dialog is nearly transparent but still exists; by 0.8 s it is gone.
    world.Step(6);
    EXPECT_TRUE(object);
    EXPECT_LT(dialog->group->alpha, 0.1f);
    world.Step(2);
    EXPECT_FALSE(object);
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(opened.empty());
}

TEST_F(Rate, TheGameManagersRecordSeesTheRatingAndTheCoins) {
    // Created after SetUp stored the 100 coins, so its record has to reach 600 through the
    // payment, not only the stored value.
    GameManager* gm = CreateGameManagerObject();
    world.Step(6);
    dialog->Rate();
    world.StepSeconds(1.5f);
    EXPECT_EQ(gm->PlayerData_.is_rate, 1);
    EXPECT_EQ(gm->PlayerData_.Coins, 600);
}

}  // namespace
