/*
 * Checks how the catalogue is read from JSON and validated, from two sources. The shipped data
 * file must load and meet content rules such as every species having a bait. A minimal catalogue
 * built in code shows the defaults, and is then damaged in one way per case to show that the error
 * names the entry and the rule. Those expected messages quote names, positions and counts from
 * MinimalCatalogue, so changing it means checking them too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "core/Catalogue.h"
#include "core/CatalogueLoader.h"
#include "engine/core/Log.h"

namespace {

using json = nlohmann::json;

// TL_SOURCE_DIR is a string literal joined to the path by the compiler, so the file is read from
// the source tree whatever the working directory.
const char* kShipped = TL_SOURCE_DIR "/data/catalogue.json";

// Holds the fields common to the item records; callers add what their own type requires. Price 0
// passes, since only negative prices are refused.
json Item(const char* name) {
    return {{"Name", name}, {"NameCh", "名"}, {"Description", "d"}, {"DescriptionCh", "描述"}, {"Price", 0}};
}

// A location must have exactly six targets, and each needs at least one requirement. A total of 1
// to 6 fish is enough to satisfy that.
json Targets() {
    json t = json::array();
    for (int i = 0; i < 6; ++i) t.push_back({{"FishTotalTarget", i + 1}});
    return t;
}

// The smallest catalogue that validates; optional fields are left out on purpose.
json MinimalCatalogue() {
    json c;
    c["gameSounds"] = {"Sounds/CoinsIn", "Sounds/BoatHit", "Sounds/CoinsOut"};
    // Two species make 0 and 1 the only valid fish ids. The upper weight of 1.5 kg for Roach is
    // what the case with an unreachable target weight runs into.
    c["game_fish"] = {{{"Name", "Roach"}, {"NameCh", "拟鲤"}, {"Weight", {0.1, 1.5}}, {"Description", "d"}, {"DescriptionCh", "描述"}},
                      {{"Name", "Pike"}, {"NameCh", "白斑狗鱼"}, {"Weight", {0.5, 20}}, {"Description", "d"}, {"DescriptionCh", "描述"}}};
    json rod = Item("Cane");
    // Has no default, so it must be given, and above 0. The reader knows only this spelling:
    // "Tension" is refused as an unknown key.
    rod["Tenson"] = 0.1;
    c["game_rods"] = {rod};
    c["game_reels"] = {Item("Reel")};
    c["game_lines"] = {Item("Nylon")};
    c["game_hooks"] = {Item("Hook")};
    c["game_floats"] = {Item("Quill")};
    json worm = Item("Worm");
    worm["isSpinningMethod"] = false;
    // Written as plain fish ids, though the loaded bait holds records with an id member. The list
    // may not be empty.
    worm["fishIdBaits"] = {0};
    c["game_baits"] = {worm};
    // Boats and sonars may be empty, unlike reels and nets, where the starter item with id 0 must
    // exist.
    c["game_boats"] = json::array();
    c["game_sonars"] = json::array();
    json mix = Item("Mix");
    mix["color_groundbait"] = "#a08050";
    c["game_groundbaits"] = {mix};
    json net = Item("Net");
    net["Volume"] = 5;
    c["game_nets"] = {net};
    json catapult = Item("Catapult");
    catapult["Range"] = 25;
    c["game_catapult"] = {catapult};
    // The first location of the first country must have id 0, and no id may be used twice.
    json location0 = {{"locationID", 0}, {"Namelocation", "Pond"}, {"SceneName", "Location_1"}, {"Targets", Targets()}};
    json location1 = {{"locationID", 1}, {"Namelocation", "Lake"}, {"SceneName", "Location_2"}, {"Targets", Targets()}};
    c["game_quest"] = {{{"CountryName", "Poland"}, {"questLocations", {location0, location1}}}};
    // Indexed by locationID, so locations 0 and 1 need two entries.
    c["LicencesPrize"] = {0, 100};
    return c;
}

// Goes through text rather than handing over the json value, so the tests take the same route as a
// real file.
bool Parse(const json& j, Catalogue& out, std::string& error) {
    return ParseCatalogue(j.dump(), out, error);
}

TEST(CatalogueTest, ShippedCatalogueLoadsAndValidates) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(LoadCatalogue(kShipped, c, error)) << error;
    EXPECT_TRUE(error.empty());
    // Only a lower bound, so species can be added freely. The number of countries is exact: six
    // with two locations each fill the location ids 0..11.
    EXPECT_GE(c.game_fish.size(), 20u);
    EXPECT_EQ(c.game_quest.size(), 6u);
}

// The localisation table is keyed by these names, so every record must follow the convention.
TEST(CatalogueTest, ShippedCatalogueUsesTheLocalisationKeyConvention) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(LoadCatalogue(kShipped, c, error)) << error;
    // Generic because each list has its own record type. Numbering starts at 0 and follows the
    // position, so the third rod must use ROD_2_NAME and ROD_2_DESC. Inserting a record in the
    // middle therefore shifts the keys of those after it.
    auto check = [](const auto& records, const std::string& kind) {
        for (size_t i = 0; i < records.size(); ++i) {
            std::string prefix = kind + "_" + std::to_string(i);
            EXPECT_EQ(records[i].Language_key_name, prefix + "_NAME");
            EXPECT_EQ(records[i].Language_key_desc, prefix + "_DESC");
        }
    };
    check(c.game_fish, "FISH");
    check(c.game_rods, "ROD");
    check(c.game_reels, "REEL");
    check(c.game_lines, "LINE");
    check(c.game_hooks, "HOOK");
    check(c.game_floats, "FLOAT");
    check(c.game_baits, "BAIT");
    check(c.game_boats, "BOAT");
    check(c.game_sonars, "SONAR");
    check(c.game_groundbaits, "GROUNDBAIT");
    check(c.game_nets, "NET");
    check(c.game_catapult, "CATAPULT");
    for (size_t q = 0; q < c.game_quest.size(); ++q) {
        // Countries are numbered by their position, but locations by their locationID, which need
        // not match the order they are listed in.
        EXPECT_EQ(c.game_quest[q].Language_key_name, "COUNTRY_" + std::to_string(q) + "_NAME");
        for (const auto& loc : c.game_quest[q].questLocations)
            EXPECT_EQ(loc.Language_key_desc, "LOCATION_" + std::to_string(loc.locationID) + "_DESC");
    }
}

// A species no bait takes can never be caught, and a quest target on it can never be reached.
TEST(CatalogueTest, ShippedCatalogueLetsEverySpeciesAndTheFirstTargetBeCaught) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(LoadCatalogue(kShipped, c, error)) << error;
    // Collects the fish ids of all baits first, so a species passes if at least one bait takes it.
    std::set<int> taken;
    for (const auto& bait : c.game_baits)
        for (const auto& f : bait.fishIdBaits) taken.insert(f.id);
    for (size_t i = 0; i < c.game_fish.size(); ++i)
        EXPECT_TRUE(taken.count(static_cast<int>(i))) << c.game_fish[i].Name << " takes no bait";

    // A new player holds only the starter tackle, so the very first target must suit the starter bait.
    const QuestsTargets& first = c.game_quest[0].questLocations[0].Targets[0];
    // A target of -1 asks for no particular species, so any bait suits it. Otherwise bait 0, the
    // starter, must list the species.
    bool starterSuits = first.FishIdTarget == -1;
    for (const auto& f : c.game_baits[0].fishIdBaits) starterSuits = starterSuits || f.id == first.FishIdTarget;
    EXPECT_TRUE(starterSuits);
}

TEST(CatalogueTest, OmittedFieldsTakeTheirDefaults) {
    Catalogue c;
    std::string error;
    // Must succeed before the values are read, since the lists are indexed directly below.
    ASSERT_TRUE(Parse(MinimalCatalogue(), c, error)) << error;
    EXPECT_FLOAT_EQ(c.game_fish[0].Reccord, -1);
    EXPECT_FLOAT_EQ(c.game_fish[0].KgSellValue, 10);
    EXPECT_FLOAT_EQ(c.game_rods[0].range_cast, 10);
    // The default amount depends on the type: 1 for a rod, 3 for hooks, 20 for groundbait and 150
    // for a line, the same figure as its default length.
    EXPECT_EQ(c.game_rods[0].Amount, 1);
    EXPECT_FALSE(c.game_rods[0].isDiscount);
    EXPECT_TRUE(c.game_rods[0].Language_key_name.empty());
    EXPECT_FLOAT_EQ(c.game_lines[0].Tenson, 0.1f);
    EXPECT_EQ(c.game_lines[0].Lenght, 150);
    EXPECT_EQ(c.game_lines[0].Amount, 150);
    EXPECT_EQ(c.game_hooks[0].size, 12);
    EXPECT_EQ(c.game_hooks[0].Amount, 3);
    EXPECT_FLOAT_EQ(c.game_baits[0].weight_factor, 1);
    EXPECT_EQ(c.game_groundbaits[0].fishIdGroundbaits, -1);
    EXPECT_FLOAT_EQ(c.game_groundbaits[0].fishWeightFactor, 1.1f);
    EXPECT_FLOAT_EQ(c.game_groundbaits[0].timeLifie, 60);
    EXPECT_EQ(c.game_groundbaits[0].Amount, 20);
    // The colour comes from "#a08050", two hex digits per channel in the order red, green, blue.
    EXPECT_EQ(c.game_groundbaits[0].color_groundbait, tl::Color::FromRGBA8(0xa0, 0x80, 0x50));
    EXPECT_FLOAT_EQ(c.game_quest[0].country_zoom, 0.2f);
    EXPECT_FLOAT_EQ(c.game_quest[0].camera_zoom, 40);
    const QuestsTargets& t = c.game_quest[0].questLocations[0].Targets[0];
    // In a target -1 stands for a requirement that is absent, which is why a written 0 is refused
    // as a weight.
    EXPECT_EQ(t.FishIdTarget, -1);
    EXPECT_FLOAT_EQ(t.FishWeightTarget, -1);
    EXPECT_FLOAT_EQ(t.FishTotalWeightTarget, -1);
    EXPECT_EQ(t.TimeTarget, 20);
}

// One way to damage a valid catalogue. breakIt edits the json in place, and what serves as the
// label in test output.
struct BrokenCase {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* expected;  // a fragment of the error naming the entry and the rule
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenCatalogueTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCatalogueTest, IsRefusedNamingTheRule) {
    // Built afresh for each case, so one case's damage cannot reach another.
    json j = MinimalCatalogue();
    GetParam().breakIt(j);
    Catalogue c;
    std::string error;
    EXPECT_FALSE(Parse(j, c, error));
    // Looks for a fragment only, because one change may break several rules and the message may
    // then hold more than the line of interest.
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Returns a reference into j, so that a case can change or erase parts in place. Only the first
// country is reached, with l being 0 or 1.
json& Location(json& j, int l) {
    return j["game_quest"][0]["questLocations"][l];
}

// Each case should break the rule it names and, where possible, nothing else. Swapping the two
// location ids, for instance, keeps both in range, distinct and priced, so only the rule about the
// first location is left to fail. For the bait with ids {0, 42}, 0 is valid and 42 is not, so the
// message points at fishIdBaits[1]. The target on no fish uses -3 because -1 would be read as
// absent. The first group breaks rules on values; the second, further down, has the wrong shape or
// type.
INSTANTIATE_TEST_SUITE_P(Rules, BrokenCatalogueTest, ::testing::Values(
    BrokenCase{"bait takes no real fish", [](json& j) { j["game_baits"][0]["fishIdBaits"] = {0, 42}; },
               "catalogue: game_baits[0] \"Worm\": fishIdBaits[1] = 42 is not a fish id (there are 2)"},
    BrokenCase{"bait taken by nobody", [](json& j) { j["game_baits"][0]["fishIdBaits"] = json::array(); },
               "game_baits[0] \"Worm\": fishIdBaits is empty"},
    BrokenCase{"groundbait for no fish", [](json& j) { j["game_groundbaits"][0]["fishIdGroundbaits"] = 2; },
               "game_groundbaits[0] \"Mix\": fishIdGroundbaits = 2 is not a fish id"},
    BrokenCase{"target on no fish", [](json& j) { Location(j, 1)["Targets"][2]["FishIdTarget"] = -3; },
               "game_quest[0] \"Poland\": questLocations[1].Targets[2]: FishIdTarget = -3 is not a fish id"},
    BrokenCase{"no starter reel", [](json& j) { j["game_reels"] = json::array(); },
               "game_reels: is empty, but the starter reel (id 0) must exist"},
    BrokenCase{"no starter net", [](json& j) { j["game_nets"] = json::array(); }, "starter keep net (id 0)"},
    BrokenCase{"five targets", [](json& j) { Location(j, 1)["Targets"].erase(0); },
               "questLocations[1]: has 5 Targets; every location has 6"},
    BrokenCase{"one location", [](json& j) { j["game_quest"][0]["questLocations"].erase(1); },
               "game_quest[0] \"Poland\": has 1 questLocations; every country has 2"},
    BrokenCase{"location id 12", [](json& j) { Location(j, 1)["locationID"] = 12; },
               "questLocations[1]: locationID = 12 is outside 0..11"},
    BrokenCase{"shared location id", [](json& j) { Location(j, 1)["locationID"] = 0; },
               "questLocations[1]: locationID = 0 is used by another location"},
    BrokenCase{"licence price missing", [](json& j) { j["LicencesPrize"] = {0}; },
               "questLocations[1]: locationID = 1 has no price in LicencesPrize (it has 1 entries)"},
    BrokenCase{"negative licence price", [](json& j) { j["LicencesPrize"][1] = -100; }, "LicencesPrize[1]: -100 is negative"},
    BrokenCase{"first location not licensed", [](json& j) { Location(j, 0)["locationID"] = 1; Location(j, 1)["locationID"] = 0; },
               "the first quest location must be location 0"},
    BrokenCase{"target without requirement", [](json& j) { Location(j, 0)["Targets"][4] = json::object(); },
               "questLocations[0].Targets[4]: has no requirement"},
    BrokenCase{"absent written as 0", [](json& j) { Location(j, 0)["Targets"][0]["FishWeightTarget"] = 0; },
               "Targets[0]: FishWeightTarget = 0 must be above 0, or -1 when absent"},
    BrokenCase{"target weight out of reach", [](json& j) { Location(j, 0)["Targets"][3] = {{"FishIdTarget", 0}, {"FishWeightTarget", 3}}; },
               "Targets[3]: FishWeightTarget = 3 kg is heavier than Roach grows (1.5 kg)"},
    BrokenCase{"no time", [](json& j) { Location(j, 0)["Targets"][1]["TimeTarget"] = 0; }, "TimeTarget = 0 must be at least 1"},
    BrokenCase{"hook size 0", [](json& j) { j["game_hooks"][0]["size"] = 0; }, "game_hooks[0] \"Hook\": size = 0 must be at least 1"},
    BrokenCase{"weight range reversed", [](json& j) { j["game_fish"][1]["Weight"] = {2, 1}; },
               "game_fish[1] \"Pike\": Weight = [2, 1] must satisfy 0 < min <= max"},
    BrokenCase{"weight zero", [](json& j) { j["game_fish"][0]["Weight"] = {0, 1}; }, "game_fish[0] \"Roach\": Weight = [0, 1]"},
    BrokenCase{"amount 0", [](json& j) { j["game_floats"][0]["Amount"] = 0; }, "game_floats[0] \"Quill\": Amount = 0 must be at least 1"},
    BrokenCase{"negative price", [](json& j) { j["game_reels"][0]["Price"] = -5; }, "game_reels[0] \"Reel\": Price = -5 is negative"},
    BrokenCase{"weak rod", [](json& j) { j["game_rods"][0]["Tenson"] = 0; }, "game_rods[0] \"Cane\": Tenson = 0 must be above 0"},
    BrokenCase{"empty net", [](json& j) { j["game_nets"][0]["Volume"] = 0; }, "game_nets[0] \"Net\": Volume = 0 must be above 0"},
    BrokenCase{"shrinking bait", [](json& j) { j["game_baits"][0]["weight_factor"] = 0.5; }, "weight_factor = 0.5 must be at least 1"},
    BrokenCase{"no Chinese name", [](json& j) { j["game_lines"][0]["NameCh"] = ""; }, "game_lines[0] \"Nylon\": NameCh is empty"},
    BrokenCase{"four catapults", [](json& j) { for (int i = 0; i < 3; ++i) j["game_catapult"].push_back(j["game_catapult"][0]); },
               "game_catapult: has 4 entries; the throw rig holds 3"},
    BrokenCase{"two sounds", [](json& j) { j["gameSounds"].erase(2); }, "gameSounds: has 2 entries"},
    // Shape and type errors, found while reading.
    BrokenCase{"wrong type", [](json& j) { j["game_rods"][0]["Price"] = "cheap"; },
               "catalogue: game_rods[0].Price: expected a whole number, found string"},
    BrokenCase{"fraction for a count", [](json& j) { j["game_hooks"][0]["Amount"] = 2.5; },
               "game_hooks[0].Amount: expected a whole number, found 2.5"},
    BrokenCase{"deep wrong type", [](json& j) { Location(j, 1)["Targets"][3]["TimeTarget"] = "ten"; },
               "catalogue: game_quest[0].questLocations[1].Targets[3].TimeTarget: expected a whole number, found string"},
    BrokenCase{"misspelt key", [](json& j) { j["game_rods"][0]["Tension"] = 0.2; }, "catalogue: game_rods[0]: unknown key \"Tension\""},
    BrokenCase{"unknown top-level key", [](json& j) { j["game_fishes"] = json::array(); }, "catalogue: unknown key \"game_fishes\""},
    BrokenCase{"missing required key", [](json& j) { j["game_rods"][0].erase("Tenson"); },
               "catalogue: game_rods[0]: missing required key \"Tenson\""},
    BrokenCase{"missing array", [](json& j) { j.erase("game_nets"); }, "catalogue: missing required key \"game_nets\""},
    BrokenCase{"id out of place", [](json& j) { j["game_fish"][1]["id"] = 3; },
               "game_fish[1].id: 3 does not match the entry's position 1"},
    BrokenCase{"record not an object", [](json& j) { j["game_reels"][0] = 7; }, "game_reels[0]: expected an object, found number"},
    BrokenCase{"array expected", [](json& j) { j["game_baits"][0]["fishIdBaits"] = 0; },
               "game_baits[0].fishIdBaits: expected an array, found number"},
    BrokenCase{"bad colour", [](json& j) { j["game_groundbaits"][0]["color_groundbait"] = "brown"; },
               "game_groundbaits[0].color_groundbait: expected a colour"},
    BrokenCase{"bad weight range", [](json& j) { j["game_fish"][0]["Weight"] = {1}; }, "game_fish[0].Weight: expected [min, max]"},
    BrokenCase{"not an object", [](json& j) { j = json::array(); }, "catalogue: expected an object, found array"}));

TEST(CatalogueTest, MalformedJsonIsRefused) {
    Catalogue c;
    std::string error;
    EXPECT_FALSE(ParseCatalogue("{\"game_fish\": [", c, error));
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(error.rfind("catalogue: not valid JSON: ", 0), 0u) << error;
}

TEST(CatalogueTest, EveryBrokenRuleIsReportedAndTheOldCatalogueKept) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(Parse(MinimalCatalogue(), c, error)) << error;

    // Two unrelated rules are broken at once, to show that checking goes on after the first
    // failure and that both end up in the one error string.
    json j = MinimalCatalogue();
    j["game_hooks"][0]["size"] = 0;
    j["game_nets"][0]["Volume"] = -1;
    // Parses into the same c that already holds a good catalogue. A refused parse must leave it as
    // it was.
    EXPECT_FALSE(Parse(j, c, error));
    EXPECT_NE(error.find("size = 0"), std::string::npos) << error;
    EXPECT_NE(error.find("Volume = -1"), std::string::npos) << error;
    // 12 is the default hook size and 5 the volume from MinimalCatalogue. Values of 0 or -1 here
    // would mean that the refused data had got through.
    EXPECT_EQ(c.game_hooks[0].size, 12);
    EXPECT_FLOAT_EQ(c.game_nets[0].Volume, 5);
}

TEST(CatalogueTest, MissingFileIsLoggedAndNamed) {
    // Has to exist before the load, so that the message is logged while it is capturing.
    tl::LogCapture log;
    Catalogue c;
    std::string error;
    EXPECT_FALSE(LoadCatalogue(TL_BINARY_DIR "/no-such-catalogue.json", c, error));
    EXPECT_NE(error.find("no-such-catalogue.json"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("no-such-catalogue.json"));
}

// The type keys are case-sensitive. An unknown key counts as -1, which keeps it apart from a known
// type with an empty list, whose count is 0.
TEST(CatalogueTest, ItemsAreFoundByTypeKey) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(LoadCatalogue(kShipped, c, error)) << error;
    for (std::string_view type : Catalogue::ItemTypes) EXPECT_GE(c.Count(type), 1) << type;
    EXPECT_EQ(c.Count("Rod"), static_cast<int>(c.game_rods.size()));
    EXPECT_EQ(c.Count("rod"), -1);
    EXPECT_EQ(c.Count("Coin"), -1);

    // Index 1 rather than 0, so that a lookup which ignored the index would show up. This needs at
    // least two lines in the shipped data.
    auto line = c.Item("Line", 1);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->Name, c.game_lines[1].Name);
    EXPECT_EQ(line->Amount, c.game_lines[1].Amount);
    EXPECT_EQ(line->Price, c.game_lines[1].Price);
    // Ids run from 0 to Count - 1, so the count itself is the first one past the end.
    EXPECT_FALSE(c.Item("Net", c.Count("Net")).has_value());
    EXPECT_FALSE(c.Item("Net", -1).has_value());
    // The catalogue does have a fish 0, but fish are not items, so the type key finds nothing.
    EXPECT_FALSE(c.Item("Fish", 0).has_value());
}

}  // namespace
