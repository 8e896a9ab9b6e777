// The seven shipped language files: well formed, the same keys in every language, every key the game
// uses present, and real translations rather than copies of the English.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"
#include "ui/OriginLanguageManager.h"

namespace {

// The path is fixed at build time from the source directory, so the tests read the data files in
// the source tree wherever they are run from.
const std::string kDataDir = std::string(TL_SOURCE_DIR) + "/data";

// Keys the game's code asks for by name.
const char* const kCodeKeys[] = {
    "MOST_AMOUNT_FISH", "MOST_AMOUNT_FISH_WEIGHT", "BEST_FISH", "REACH_FISH_OWN_RECORD", "REACH_FISH_RECORD",
    "SET_FISH_RECORD", "BUY_FOR", "SELL_FOR", "ONLY_TODAY", "ANY_TYPE_FISH_TARGET", "FISH_AMOUNT_TARGET",
    "FISH_TOTAL_WEIGHT_TARGET", "FISH_WEIGHT_TARGET", "QUEST_LOCKED", "OR_BUY_LICENCE",
    "CONGRAT_TORNAMENT_FIRSTPLACE", "CONGRAT_TORNAMENT_SECONDPLACE", "CONGRAT_TORNAMENT_THIRDPLACE",
    "YOUR_TORNAMENT_PLACE", "YOU_WON_PRIZE", "PLAYER_POSITION_COUNT", "COINS", "MINUTES",
    "TOURNAMENT_NOT_AVAILABLE_NEXT",
};

// Values that are rightly the same as the English one (names and loanwords of that language).
const std::set<std::pair<std::string, std::string>> kSameAsEnglish = {
    {"Spanish", "FISH_7_NAME"},      {"Spanish", "COUNTRY_5_NAME"},  {"German", "VIBRATION"},
    {"German", "PAUSE"},             {"German", "FISH_15_NAME"},     {"German", "BAIT_4_NAME"},
    {"German", "BAIT_9_NAME"},       {"German", "LOCATION_6_DESC"},  {"German", "LOCATION_7_DESC"},
    {"German", "COUNTRY_5_NAME"},    {"French", "MINUTES"},          {"French", "VIBRATION"},
    {"French", "PAUSE"},             {"French", "COUNTRY_3_NAME"},   {"Italian", "BAIT_4_NAME"},
    {"Italian", "COUNTRY_2_NAME"},   {"Italian", "COUNTRY_3_NAME"},
};

// Every Language_key_name / Language_key_desc of the catalogue, wherever it sits.
void CollectCatalogueKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    // The walk covers the whole tree: object members are checked by name and then entered, and
    // array elements are only entered. Plain values end the recursion. An empty string means the
    // entry has no key, so it is left out rather than demanded from the language files.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if ((it.key() == "Language_key_name" || it.key() == "Language_key_desc") && it->is_string() &&
                !it->get<std::string>().empty())
                keys.insert(it->get<std::string>());
            CollectCatalogueKeys(*it, keys);
        }
    } else if (node.is_array()) {
        for (const auto& child : node) CollectCatalogueKeys(child, keys);
    }
}

// Every test starts from freshly loaded and parsed files. languages keeps the order of files, and
// the tests use a language's id as its index in that list, with 0 as the English reference.
class ShippedLanguageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        tl::LogCapture log;
        files = LoadShippedLanguageFiles(kDataDir);
        // A fatal failure in SetUp keeps the test body from running, so the tests can index
        // languages 0 to 6 without checking the size again.
        ASSERT_EQ(files.size(), 7u);
        for (const TextFile& file : files) {
            OriginLanguage language;
            ASSERT_TRUE(ParseOriginLanguage(file, language)) << file.name;
            languages.push_back(std::move(language));
        }
        // The message reads the first captured line only when the assertion fails, which is when
        // at least one line exists.
        ASSERT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    }
    // emplace keeps the first value of a repeated key, matching the manager's lookup, which also
    // takes the first match. The map sorts by key, so tests that care about file order read
    // textKeyValueList instead.
    static std::map<std::string, std::string> Table(const OriginLanguage& language) {
        std::map<std::string, std::string> table;
        for (const auto& kv : language.textKeyValueList) table.emplace(kv.key, kv.value);
        return table;
    }
    std::vector<TextFile> files;
    std::vector<OriginLanguage> languages;
};

TEST_F(ShippedLanguageFiles, EachFileCarriesItsOwnIdAndName) {
    for (int id = 0; id < 7; ++id) {
        // Position and id must agree. A file with the wrong ID would otherwise put its texts under
        // another language.
        EXPECT_EQ(languages[id].languageID, id);
        EXPECT_EQ(languages[id].languageString, ShippedLanguageFileName(id));
        EXPECT_FALSE(ShippedLanguageDisplayName(id).empty());
    }
}

TEST_F(ShippedLanguageFiles, EveryLanguageHasExactlyTheEnglishKeysOnceEach) {
    std::vector<std::string> englishOrder;
    for (const auto& kv : languages[0].textKeyValueList) englishOrder.push_back(kv.key);
    for (const OriginLanguage& language : languages) {
        std::vector<std::string> order;
        std::set<std::string> seen;
        for (const auto& kv : language.textKeyValueList) {
            // insert reports false in second when the key is already in the set, so a repeat is
            // caught here even though the set itself hides it.
            EXPECT_TRUE(seen.insert(kv.key).second) << language.languageString << " repeats " << kv.key;
            order.push_back(kv.key);
        }
        std::set<std::string> english(englishOrder.begin(), englishOrder.end());
        // The sets are compared in both directions to name each missing or extra key. The order
        // comparison below would fail as well, but it would only print two long lists.
        for (const std::string& key : english)
            EXPECT_TRUE(seen.count(key)) << language.languageString << " lacks " << key;
        for (const std::string& key : seen)
            EXPECT_TRUE(english.count(key)) << language.languageString << " has " << key << " that English lacks";
        EXPECT_EQ(order, englishOrder) << language.languageString << ": keep the English order";
    }
}

TEST_F(ShippedLanguageFiles, EveryKeyTheGameUsesIsThere) {
    std::ifstream in(kDataDir + "/catalogue.json");
    ASSERT_TRUE(in) << "catalogue.json";
    std::set<std::string> wanted(std::begin(kCodeKeys), std::end(kCodeKeys));
    std::set<std::string> catalogueKeys;
    CollectCatalogueKeys(nlohmann::json::parse(in), catalogueKeys);
    // This keeps the test from passing on nothing: if the field names in the catalogue changed,
    // the walk would find no keys and each remaining check would still succeed.
    EXPECT_GT(catalogueKeys.size(), 100u);
    wanted.insert(catalogueKeys.begin(), catalogueKeys.end());
    // Checking English is enough, because another test holds every language to exactly the English
    // keys.
    auto english = Table(languages[0]);
    for (const std::string& key : wanted) EXPECT_TRUE(english.count(key)) << "English lacks " << key;
}

TEST_F(ShippedLanguageFiles, TranslationsAreFilledInAndNotEnglishCopies) {
    auto english = Table(languages[0]);
    for (size_t i = 1; i < languages.size(); ++i) {
        const std::string& name = languages[i].languageString;
        for (const auto& [key, value] : Table(languages[i])) {
            EXPECT_FALSE(value.empty()) << name << " " << key;
            // The comparison works both ways. An unlisted value equal to English fails as a copy,
            // and a listed one that no longer equals English fails too, so the exception list
            // cannot go stale. German PAUSE is listed, for example, so it must match.
            EXPECT_EQ(value == english[key], kSameAsEnglish.count({name, key}) == 1)
                << name << " " << key << ": \"" << value << "\"";
        }
    }
}

TEST_F(ShippedLanguageFiles, FragmentsGluedToNumbersKeepTheirTrailingSpace) {
    // The emptiness check comes first because back() on an empty string is undefined.
    auto endsWithSpace = [](const std::string& v) { return !v.empty() && v.back() == ' '; };
    auto english = Table(languages[0]);
    for (size_t i = 1; i < languages.size(); ++i) {
        for (const auto& [key, value] : Table(languages[i])) {
            // A translation must end in a space exactly when the English does. If English were
            // "Costs " and the translation "Kosten", the price would stick to the word as
            // "Kosten50". A leading space is refused whatever English has.
            EXPECT_EQ(endsWithSpace(value), endsWithSpace(english[key])) << languages[i].languageString << " " << key;
            EXPECT_FALSE(!value.empty() && value.front() == ' ') << languages[i].languageString << " " << key;
        }
    }
}

TEST_F(ShippedLanguageFiles, TheManagerObjectReadsThemAll) {
    tl::testing::TestWorld world;
    // The device language is set before creation so that the manager picks Polish, id 1, which the
    // checks below expect.
    world.engine().settings.systemLanguage = "Polish";
    OriginLanguageManager* manager = CreateOriginLanguageManagerObject();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->languages.size(), 7u);
    ASSERT_EQ(manager->LangIcons.size(), 7u);
    ASSERT_EQ(manager->LangName.size(), 7u);
    EXPECT_EQ(manager->LangName[2], "Русский");
    // The assertion stops the test at a missing icon, texture or pixel buffer, before the checks
    // below read into the pixels.
    for (const auto& icon : manager->LangIcons) ASSERT_TRUE(icon && icon->texture && !icon->texture->pixels.empty());
    // Poland's flag: white over red (rows run bottom to top).
    const auto& polish = manager->LangIcons[1]->texture->pixels;
    // The first byte belongs to the bottom row, the red stripe, and the last four bytes form the
    // final pixel of the top row, the white one. An image stored upside down would begin with 255
    // and fail here.
    EXPECT_EQ(polish[0], 220);
    EXPECT_EQ(polish[polish.size() - 4], 255);
    EXPECT_EQ(polish[polish.size() - 3], 255);
    EXPECT_EQ(manager->currentLanguageID, 1);
    EXPECT_EQ(manager->GetText("FISH_0_NAME"), "Płoć");
    const std::pair<int, const char*> pike[] = {{0, "Pike"},   {1, "Szczupak"}, {2, "Щука"},  {3, "Lucio"},
                                                {4, "Hecht"},  {5, "Brochet"},  {6, "Luccio"}};
    // Changing the id is enough to read the same key from another table, so one manager checks all
    // seven languages.
    for (auto [id, name] : pike) {
        manager->currentLanguageID = id;
        EXPECT_EQ(manager->GetText("FISH_16_NAME"), name);
    }
}

}  // namespace
