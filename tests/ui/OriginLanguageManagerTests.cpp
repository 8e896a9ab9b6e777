// The game-text table: lookup, the language chosen at creation, damaged files, keyed texts and refresh.

#include <gtest/gtest.h>

#include "LocalisationTestSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/LocalizationUIText.h"

namespace {

using localisation_testing::LanguageXml;
using localisation_testing::MakeTableManager;

// The sample languages use ids 0, 1 and 2. ONLY_EN exists in English alone, so a lookup in Polish
// can show whether a missing key borrows the English text.
TextFile English() {
    return LanguageXml(0, "English", {{"BUY_FOR", "Buy for"}, {"COINS", "coins"}, {"ONLY_EN", "English only"}});
}
TextFile Polish() { return LanguageXml(1, "Polish", {{"BUY_FOR", "Kup za"}, {"COINS", "monet"}}); }
TextFile Russian() { return LanguageXml(2, "Russian", {{"BUY_FOR", "Купить за"}, {"COINS", "монет"}}); }

// A keyed text on its own object, made with its key in place.
tl::Text* KeyedText(const std::string& key, tl::Transform* parent = nullptr) {
    // The batch holds back waking until EndBatch, so the keyed component first runs with its key
    // set and the authored text already in place. Without the batch it could wake with an empty
    // key.
    tl::Engine::Current().BeginBatch();
    auto* go = tl::GameObject::Create("Label " + key, parent);
    auto* text = go->AddComponent<tl::Text>();
    text->text = "authored";
    go->AddComponent<LocalizationUIText>()->key = key;
    tl::Engine::Current().EndBatch();
    return text;
}

class TableManager : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts with its own engine.
    // MakeTableManager and KeyedText both work on the current engine, so this world has to exist
    // before either is called.
    tl::testing::TestWorld world;
};

TEST_F(TableManager, LookupTakesTheFirstExactMatchOfTheCurrentLanguage) {
    // Two files share id 1 and K occurs three times among them. Each Polish value is different, so
    // the result shows which entry the lookup picked.
    auto* m = MakeTableManager({English(),
                                LanguageXml(1, "Polish", {{"K", "pierwszy"}, {"k", "małe"}, {"K", "drugi"}}),
                                LanguageXml(1, "Polish, second file", {{"K", "z drugiego pliku"}, {"L", "tylko tu"}})});
    // The id is written straight into the field. GetText reads it on each call, so no refresh is
    // needed before the next lookup.
    m->currentLanguageID = 1;
    EXPECT_EQ(m->GetText("K"), "pierwszy");          // file order, then language order
    EXPECT_EQ(m->GetText("k"), "małe");              // case-sensitive
    EXPECT_EQ(m->GetText("L"), "tylko tu");          // every file of the language is searched
    EXPECT_EQ(m->GetText("BUY_FOR"), "Undefined");   // English has it; no fallback
    EXPECT_EQ(m->GetText(""), "Undefined");
    m->currentLanguageID = 0;
    EXPECT_EQ(m->GetText("BUY_FOR"), "Buy for");
}

TEST_F(TableManager, MissingKeysAndLanguagesReadUndefinedWithoutALogLine) {
    auto* m = MakeTableManager({English(), Polish()});
    // The capture starts after the manager is made, so it holds only what the lookups log and
    // nothing from loading.
    tl::LogCapture log;
    m->currentLanguageID = 1;
    EXPECT_EQ(m->GetText("ONLY_EN"), "Undefined");  // present in English, missing in Polish
    EXPECT_EQ(m->GetText("NO_SUCH_KEY"), "Undefined");
    m->currentLanguageID = 5;  // no French file
    EXPECT_EQ(m->GetText("BUY_FOR"), "Undefined");
    EXPECT_TRUE(log.Lines().empty());
}

// The capture has to open before the manager is made, because the files are read and their errors
// logged during creation. Languages 1 and 2 are damaged and read from English, while 3 is sound
// and 6 was never supplied, which covers the three outcomes of a lookup.
TEST_F(TableManager, ADamagedFileIsLoggedAndItsLanguageReadsEnglish) {
    tl::LogCapture log;
    // Text and Language are left unclosed here, but the ID is readable. It is 1, the same as the
    // file's place in the list, so this case does not tell the two sources of the id apart.
    TextFile brokenPolish{"lang/Polish.xml", "<Language ID=\"1\" LANG=\"Polish\">\n<Text key=\"BUY_FOR\">Kup za\n"};
    TextFile unreadable{"lang/Russian.xml", "\x01garbage"};
    auto* m = MakeTableManager({English(), brokenPolish, unreadable, LanguageXml(3, "Spanish", {{"COINS", "monedas"}})});
    EXPECT_TRUE(log.Contains("lang/Polish.xml:"));
    EXPECT_TRUE(log.Contains("lang/Russian.xml:1:"));
    ASSERT_EQ(m->languages.size(), 2u);  // nothing of a damaged file is kept
    m->currentLanguageID = 1;
    EXPECT_EQ(m->GetText("BUY_FOR"), "Buy for");
    m->currentLanguageID = 2;  // the unreadable file's place in the list stands for its id
    EXPECT_EQ(m->GetText("COINS"), "coins");
    m->currentLanguageID = 3;  // sound languages keep their own table, without fallback
    EXPECT_EQ(m->GetText("COINS"), "monedas");
    EXPECT_EQ(m->GetText("BUY_FOR"), "Undefined");
    // Id 6 has neither a table nor a damaged file, so it gets no English fallback. Only a language
    // whose file was supplied and refused gets one.
    m->currentLanguageID = 6;
    EXPECT_EQ(m->GetText("COINS"), "Undefined");
}

// Each row sets a device language, a stored choice and an authored default, and expects one id. A
// valid stored id wins, then a recognised device language. An unrecognised device gives 0, and the
// authored default remains for a known device language that has no table id. For example, stored
// 42 on an Italian device is logged and gives 6.
TEST_F(TableManager, LanguageChosenAtCreation) {
    struct Case {
        const char* what;
        const char* deviceLanguage;
        int stored;  // -100: no LANGUAGE_ID stored
        int authoredDefault;
        int expected;
        bool logsError;
    };
    const Case cases[] = {
        {"Ukrainian device on first start shows Russian", "Ukrainian", -100, 0, 2, false},
        {"Belarusian device", "Belarusian", -100, 0, 2, false},
        {"German device", "German", -100, 0, 4, false},
        {"unrecognised device language gives English", "Unknown", -100, 3, 0, false},
        {"other device language keeps the authored default", "Japanese", -100, 6, 6, false},
        {"stored choice beats the device", "Ukrainian", 5, 0, 5, false},
        {"stored English beats a Polish device", "Polish", 0, 0, 0, false},
        {"stored id naming no language falls back to the device", "Italian", 42, 0, 6, true},
        {"negative stored id likewise", "Spanish", -1, 0, 3, true},
    };
    for (const Case& c : cases) {
        // Each case needs its own world. A manager left from the previous case would count as the
        // existing one, and the new copy would destroy itself.
        tl::testing::TestWorld fresh;
        // The device language and the stored id must be set before the manager is made, since the
        // choice happens while it wakes.
        fresh.engine().settings.systemLanguage = c.deviceLanguage;
        if (c.stored != -100) tl::PlayerPrefs::SetInt("LANGUAGE_ID", c.stored);
        tl::LogCapture log;
        auto* m = MakeTableManager({English(), Polish(), Russian()}, c.authoredDefault);
        EXPECT_EQ(m->currentLanguageID, c.expected) << c.what;
        EXPECT_EQ(log.Contains("LANGUAGE_ID"), c.logsError) << c.what;
        // Creation may read the stored choice but must not write it. A bad value such as 42 stays
        // 42 even though the manager runs with 6.
        if (c.stored == -100) EXPECT_FALSE(tl::PlayerPrefs::HasKey("LANGUAGE_ID")) << c.what << ": stored";
        else EXPECT_EQ(tl::PlayerPrefs::GetInt("LANGUAGE_ID"), c.stored) << c.what << ": rewritten";
    }
}

TEST_F(TableManager, OneManagerPerRunSurvivingSceneLoads) {
    // Loading Hub builds a second manager, as returning to a scene that contains one would. Its
    // only key is A, so finding BUY_FOR later proves that the first table survived.
    tl::SceneManager::Register("Hub", 0, [] { MakeTableManager({LanguageXml(0, "English", {{"A", "second copy"}})}); });
    tl::SceneManager::Register("Lake", 1, [] {});
    auto* first = MakeTableManager({English()});
    ASSERT_EQ(OriginLanguageManager::Instance(), first);
    world.LoadScene("Hub");
    world.Step();
    EXPECT_EQ(OriginLanguageManager::Instance(), first);
    EXPECT_EQ(tl::GameObject::FindObjectsOfType<OriginLanguageManager>().size(), 1u);  // the copy destroyed itself
    world.LoadScene("Lake");
    world.Step();
    ASSERT_EQ(OriginLanguageManager::Instance(), first);
    EXPECT_EQ(first->GetText("BUY_FOR"), "Buy for");
}

TEST_F(TableManager, EachEngineStartsWithoutAManager) {
    MakeTableManager({English()});
    {
        // The inner world becomes the current engine until the end of the block. After that the
        // outer engine is current again and still has its manager.
        tl::testing::TestWorld other;
        EXPECT_EQ(OriginLanguageManager::Instance(), nullptr);
    }
    EXPECT_NE(OriginLanguageManager::Instance(), nullptr);
}

TEST_F(TableManager, KeyedTextsFillWhenMadeAndOnEveryEnable) {
    tl::Text* before = KeyedText("COINS");  // no manager yet: the authored text stays
    EXPECT_EQ(before->text, "authored");
    auto* m = MakeTableManager({English(), Polish()});
    tl::Text* text = KeyedText("COINS");
    tl::Text* missing = KeyedText("NO_SUCH_KEY");
    EXPECT_EQ(text->text, "coins");
    EXPECT_EQ(missing->text, "Undefined");
    world.Step();  // the first frame fills again, also the text made before the manager
    EXPECT_EQ(before->text, "coins");
    m->currentLanguageID = 1;
    // RefreshLanguage is not called here, so the Polish text can only come from switching the
    // object off and on.
    text->gameObject()->SetActive(false);
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text, "monet");
}

TEST_F(TableManager, RefreshReachesActiveTextsAndInactiveOnesCatchUpWhenShown) {
    auto* m = MakeTableManager({English(), Polish()});
    auto* panel = tl::GameObject::Create("Panel");
    tl::Text* shown = KeyedText("BUY_FOR");
    tl::Text* hidden = KeyedText("BUY_FOR", panel->transform());
    tl::Text* disabled = KeyedText("COINS");
    // This step uses up the fill of the first frame while all three texts are active. Later
    // changes can then come only from the refresh or from enabling.
    world.Step();
    // The two texts are off in different ways: one through its inactive parent, the other through
    // its disabled component on an active object. A refresh has to skip both.
    panel->SetActive(false);
    disabled->GetComponent<LocalizationUIText>()->SetEnabled(false);

    m->currentLanguageID = 1;
    m->RefreshLanguage();
    EXPECT_EQ(shown->text, "Kup za");
    EXPECT_EQ(hidden->text, "Buy for");   // untouched while inactive
    EXPECT_EQ(disabled->text, "coins");
    EXPECT_TRUE(disabled->GetComponent<LocalizationUIText>()->enabled() == false);  // refresh leaves it off

    panel->SetActive(true);
    EXPECT_EQ(hidden->text, "Kup za");
    disabled->GetComponent<LocalizationUIText>()->SetEnabled(true);
    EXPECT_EQ(disabled->text, "monet");
}

TEST_F(TableManager, FontSizeByLanguage) {
    auto* m = MakeTableManager({English()});
    tl::Text* text = KeyedText("COINS");
    auto* keyed = text->GetComponent<LocalizationUIText>();
    const std::pair<int, float> cases[] = {{0, 16}, {1, 12}, {2, 12}, {3, 20}, {4, 20}, {5, 20}, {6, 20}};
    for (auto [id, size] : cases) {
        // SetFontValues writes to the same field it is tested on, so the size is reset for each
        // id. Otherwise the 12 from language 2 would carry over into language 3, which expects 20.
        text->fontSize = 20;
        m->currentLanguageID = id;
        keyed->SetFontValues();
        EXPECT_EQ(text->fontSize, size) << "language " << id;
    }
}

TEST_F(TableManager, LanguageOverrideWinsOverEverythingAndIsNotStored) {
    // The device would give 2, and the stored choice and authored default both give 0. The
    // override is 1, so no other source can produce the expected id.
    world.engine().settings.systemLanguage = "Ukrainian";
    tl::PlayerPrefs::SetInt("LANGUAGE_ID", 0);
    ASSERT_TRUE(SetLanguageOverride(1));
    auto* m = MakeTableManager({English(), Polish(), Russian()});
    EXPECT_EQ(m->currentLanguageID, 1);
    tl::Text* text = KeyedText("COINS");
    EXPECT_EQ(text->text, "monet");

    // No step runs between this call and the checks, so both the manager and the visible text must
    // change within the call itself.
    ASSERT_TRUE(SetLanguageOverride(2));  // a live manager switches at once
    EXPECT_EQ(m->currentLanguageID, 2);
    EXPECT_EQ(text->text, "монет");
    EXPECT_EQ(tl::PlayerPrefs::GetInt("LANGUAGE_ID"), 0);

    tl::LogCapture log;
    // Valid ids run from 0 to 6, so 7 and -1 lie just outside on either side. A refused override
    // leaves the current language at 2.
    EXPECT_FALSE(SetLanguageOverride(7));
    EXPECT_FALSE(SetLanguageOverride(-1));
    EXPECT_TRUE(log.Contains("no language with the id 7"));
    EXPECT_EQ(m->currentLanguageID, 2);
}

}  // namespace
