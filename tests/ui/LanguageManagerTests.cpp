// The publisher language: chosen once from the device, AdFanYi, and the pictures and labels it swaps.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/LanguageImageComponent.h"
#include "ui/LanguageManager.h"
#include "ui/LanguageTextComponent.h"

namespace {

// Sprites are later compared as shared pointers, so the tests check for the very same object and
// not for an equal name.
std::shared_ptr<tl::Sprite> NamedSprite(const std::string& name) {
    auto sprite = std::make_shared<tl::Sprite>();
    sprite->name = name;
    return sprite;
}

// A label made with its texts in place, as a scene would hold it.
tl::Text* Label(const std::string& chinese, const std::string& english, tl::Transform* parent = nullptr) {
    // The batch spans the creation and both assignments, so the label does not start up with empty
    // texts. The table test further down relies on this: it reads the shown text right after this
    // function returns, without a Step.
    tl::Engine::Current().BeginBatch();
    auto* go = tl::GameObject::Create("Label", parent);
    auto* text = go->AddComponent<tl::Text>();
    auto* label = go->AddComponent<LanguageTextComponent>();
    label->ChineseText = chinese;
    label->EnglishText = english;
    tl::Engine::Current().EndBatch();
    return text;
}

TEST(PublisherLanguage, ChosenFromTheDeviceOnceAndKeptForTheRun) {
    struct Case {
        const char* device;
        Language expected;
    };
    const Case cases[] = {{"Chinese", Language::Chinese},          {"ChineseSimplified", Language::Chinese},
                          {"ChineseTraditional", Language::Chinese}, {"English", Language::English},
                          {"Japanese", Language::English},          {"Unknown", Language::English}};
    for (const Case& c : cases) {
        // A new world per case. The isLoad check below depends on the language choice being
        // cleared between worlds, although it is reached through static functions.
        tl::testing::TestWorld world;
        world.engine().settings.systemLanguage = c.device;
        EXPECT_FALSE(LanguageManager::isLoad());
        CreateLanguageManagerObject();
        EXPECT_TRUE(LanguageManager::isLoad());
        EXPECT_EQ(LanguageManager::mLanguage(), c.expected) << c.device;
        // A second manager (the next scene's copy) destroys itself and changes nothing.
        world.engine().settings.systemLanguage = c.expected == Language::Chinese ? "English" : "Chinese";
        // The device language has just been switched to the opposite one, so a second manager that
        // read it again would change the result and be caught.
        CreateLanguageManagerObject();
        // The extra manager is counted after a frame, which gives its destruction time to take
        // effect.
        world.Step();
        EXPECT_EQ(tl::GameObject::FindObjectsOfType<LanguageManager>().size(), 1u) << c.device;
        EXPECT_EQ(LanguageManager::mLanguage(), c.expected) << c.device;
    }
}

TEST(PublisherLanguage, AdFanYiPicksThePairedText) {
    tl::testing::TestWorld world;
    // With no manager created, the English text is picked.
    EXPECT_EQ(AdFanYi("已拥有该物品", "The item is already owned"), "The item is already owned");
    LanguageManager::mLanguage() = Language::Chinese;
    EXPECT_EQ(AdFanYi("已拥有该物品", "The item is already owned"), "已拥有该物品");
    // An empty Chinese text is returned as it is; there is no fallback to English.
    EXPECT_EQ(AdFanYi("", "English"), "");
}

TEST(PublisherLanguage, EverySceneLoadSwapsPicturesAndLabelsActiveOrNot) {
    tl::testing::TestWorld world;
    world.engine().settings.systemLanguage = "ChineseSimplified";
    auto chinese = NamedSprite("start_zh"), english = NamedSprite("start_en");
    tl::Text* hiddenLabel = nullptr;
    tl::Image* hiddenImage = nullptr;
    tl::Image* otherImage = nullptr;
    // The builder runs during LoadScene and fills the captured pointers, which are null until
    // then. The locals are captured by reference, so the scene must be loaded while this test is
    // still running.
    tl::SceneManager::Register("Hub", 0, [&] {
        CreateLanguageManagerObject();
        auto* panel = tl::GameObject::Create("Panel");
        auto* go = tl::GameObject::Create("StartButton", panel->transform());
        hiddenImage = go->AddComponent<tl::Image>();
        // mImage is left unset here, so the component has to find the image on its own object. The
        // one on "Driver" has no image of its own and is given a target instead.
        auto* picture = go->AddComponent<LanguageImageComponent>();
        picture->ChineseSprite = chinese;
        picture->EnglishSprite = english;
        // A picture component that drives another object's image.
        auto* driver = tl::GameObject::Create("Driver", panel->transform());
        otherImage = tl::GameObject::Create("Target")->AddComponent<tl::Image>();
        auto* remote = driver->AddComponent<LanguageImageComponent>();
        remote->mImage = otherImage;
        remote->ChineseSprite = chinese;
        remote->EnglishSprite = english;
        hiddenLabel = Label("开始游戏", "Start*game", panel->transform());
        // The panel is switched off before the load ends, so its children are inactive when the
        // language is applied. The swap has to reach them anyway, or they would show the wrong
        // language once opened.
        panel->SetActive(false);
    });
    tl::LogCapture log;
    world.LoadScene("Hub");
    EXPECT_TRUE(log.Contains("Chinese======================="));
    EXPECT_EQ(hiddenImage->sprite, chinese);
    EXPECT_EQ(otherImage->sprite, chinese);
    EXPECT_EQ(hiddenLabel->text, "开始游戏");

    // The publisher language is fixed for the run; forcing it (the start-up option) re-applies it.
    SetPublisherLanguage(Language::English);
    // Checked without a Step, so the forced language must be applied within the call, inactive
    // objects included.
    EXPECT_EQ(hiddenImage->sprite, english);
    EXPECT_EQ(hiddenLabel->text, "Start\ngame");
}

TEST(PublisherLanguage, LabelsBreakLinesAndCorrectShortChineseLabels) {
    tl::testing::TestWorld world;
    struct Case {
        const char* chinese;
        const char* english;
        Language language;
        const char* shown;
    };
    // Both a star and the two characters backslash and n become a line break, each on its own, so
    // "Back\\n*slash" gets two. The short Chinese labels are replaced just when the whole text
    // matches and the language is Chinese: "对不" stays although both of its characters have a
    // correction, and the last row shows "OK".
    const Case cases[] = {
        {"中", "Catch*and*release", Language::English, "Catch\nand\nrelease"},
        {"中", "Line one\\nLine two", Language::English, "Line one\nLine two"},
        {"中", "Back\\n*slash", Language::English, "Back\n\nslash"},
        {"第一行\\n第二行", "x", Language::Chinese, "第一行\n第二行"},
        {"对", "OK", Language::Chinese, "确定"},
        {"不", "No", Language::Chinese, "取消"},
        {"加载", "Loading", Language::Chinese, "加载中"},
        {"戏", "Play", Language::Chinese, "开始"},
        {"附件", "Parts", Language::Chinese, "配件"},
        {"范围", "Range", Language::Chinese, "开始射击"},
        {"对不", "OK", Language::Chinese, "对不"},  // only whole labels are corrected
        {"对", "OK", Language::English, "OK"},
    };
    for (const Case& c : cases) {
        // Set before the label is made, because the label picks its text as it is created.
        LanguageManager::mLanguage() = c.language;
        EXPECT_EQ(Label(c.chinese, c.english)->text, c.shown) << c.chinese << " / " << c.english;
    }
}

TEST(PublisherLanguage, StartUpOptionAcceptsZhOrEnAndWinsOverTheDevice) {
    tl::testing::TestWorld world;
    world.engine().settings.systemLanguage = "English";
    tl::LogCapture log;
    // A refused code returns false and is logged.
    EXPECT_FALSE(SetPublisherLanguage("fr"));
    EXPECT_TRUE(log.Contains("unknown publisher language \"fr\""));
    EXPECT_TRUE(SetPublisherLanguage("zh"));
    // Created after the option was set and with an English device, so a manager that still
    // consulted the device would turn the language back to English.
    CreateLanguageManagerObject();
    EXPECT_EQ(LanguageManager::mLanguage(), Language::Chinese);
    // The option also works once a manager exists, so it is not bound to the moment of start-up.
    EXPECT_TRUE(SetPublisherLanguage("en"));
    EXPECT_EQ(LanguageManager::mLanguage(), Language::English);
}

}  // namespace
