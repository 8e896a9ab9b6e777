/*
 * Checks the path from a location's JSON text to a usable description: parsing one text, computing
 * ground height from the result, and loading a folder of files. Most cases start from one small
 * valid pond held in memory; the broken ones are made by swapping a single fragment of it. Parsing
 * reports failure through a return value and an error text and must leave the caller's description
 * as it was. The folder loader instead logs its errors and carries on with the next file, so those
 * tests read the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "scenes/fishing/LocationDescription.h"

namespace {

// Built from the TL_SOURCE_DIR macro, so finding the shipped data does not hinge on the directory
// the test is started from.
const std::filesystem::path kLocations = std::filesystem::path(TL_SOURCE_DIR) / "data" / "locations";

// A small valid location; cases below break one thing at a time.
const char* kSmall = R"({
  "scene": "Pond",
  "sceneId": 3,
  "terrain": { "size": [100, 20, 100], "resolution": 33 },
  "water": { "level": 1, "depth": 3, "lakes": [ { "center": [0, 10], "radii": [20, 15] } ] },
  "angler": { "position": [0, -9], "lookAt": [0, 10] },
  "snags": [ { "position": [2, 8], "size": [2, 2], "kind": "stump" } ],
  "normalFish": [ { "fishID": 0, "weight": [0.05, 1.2] } ],
  "fishZones": [ { "position": [5, 12], "radius": 4, "fish": [ { "fishID": 2, "weight": [0.1, 2] } ] } ]
})";

// Changes the first match only and works on a copy, so kSmall stays intact for the next case. A
// fragment that is not found fails the test; otherwise a typo in a case would leave the JSON valid
// and be blamed on the parser.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
}

TEST(LocationDescription, SmallLocationReadsEveryField) {
    LocationDescription d;
    std::string error;
    // The last argument is the number of known fish: with 26, the ids 0 to 25 are accepted, as the
    // fishID case in the next test shows.
    ASSERT_TRUE(ParseLocationDescription(kSmall, d, error, 26)) << error;
    EXPECT_EQ(d.scene, "Pond");
    EXPECT_EQ(d.sceneId, 3);
    // kSmall has no build index, so this is the default and not a value that was read.
    EXPECT_EQ(d.buildIndex, -1);
    EXPECT_EQ(d.terrainResolution, 33);
    EXPECT_FLOAT_EQ(d.waterLevel, 1.0f);
    ASSERT_EQ(d.lakes.size(), 1u);
    EXPECT_EQ(d.lakes[0].radii, tl::Vec2(20, 15));
    EXPECT_FLOAT_EQ(d.lakes[0].shoreWidth, 8.0f) << "omitted keys keep their defaults";
    ASSERT_EQ(d.snags.size(), 1u);
    EXPECT_EQ(d.snags[0].kind, "stump");
    ASSERT_EQ(d.normalFish.size(), 1u);
    EXPECT_FLOAT_EQ(d.normalFish[0].weight.y, 1.2f);
    ASSERT_EQ(d.fishZones.size(), 1u);
    EXPECT_FLOAT_EQ(d.fishZones[0].radius, 4.0f);
    EXPECT_EQ(d.fishZones[0].fish[0].fishID, 2);
}

TEST(LocationDescription, BrokenDataNamesTheKeyAndLeavesTheResultAlone) {
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    // Each expected error starts with the path of the key, including list indexes, except where
    // the JSON itself cannot be read. The position cases follow from the lake at z 10 with a z
    // radius of 15, which spans z -5 to 25: an angler moved to z 5 is in the water, and a snag
    // moved to z -20 is outside it.
    const Case cases[] = {
        {R"("scene": "Pond",)", R"("scene": "Pond")", "not valid JSON"},
        {R"("scene": "Pond",)", R"("scene": "",)", "scene: expected the scene's name"},
        {R"("scene": "Pond",)", "", "scene: missing"},
        {R"("sceneId": 3,)", R"("sceneId": 3, "weathr": 1,)", "weathr: unknown key"},
        {R"("radii": [20, 15])", R"("radii": [20, -15])", "water.lakes[0].radii: expected 2 positive numbers"},
        {R"("lakes": [ { "center": [0, 10], "radii": [20, 15] } ])", R"("lakes": [])", "water.lakes: expected at least one lake"},
        {R"("resolution": 33)", R"("resolution": 3)", "terrain.resolution: expected a whole number from 17 to 513"},
        {R"("size": [100, 20, 100])", R"("size": [100, 5, 100])", "terrain.size: height 5 is too low"},
        {R"("position": [0, -9])", R"("position": [0, 5])", "angler.position: stands in the water"},
        {R"("position": [2, 8])", R"("position": [2, -20])", "snags[0].position: not in the water"},
        {R"("kind": "stump")", R"("kind": "rock")", "snags[0].kind: expected \"stump\", \"branches\" or \"weed\""},
        {R"("fishID": 0,)", R"("fishID": 26,)", "normalFish[0].fishID: expected a whole number from 0 to 25"},
        {R"("weight": [0.1, 2])", R"("weight": [3, 2])", "fishZones[0].fish[0].weight: expected [lightest, heaviest]"},
        {R"("radius": 4)", R"("radius": "4")", "fishZones[0].radius: expected a number"},
    };
    for (const auto& c : cases) {
        LocationDescription d;
        // A marker value: it survives only if the parser holds back its result until the whole
        // text has proved valid.
        d.scene = "unchanged";
        std::string error;
        EXPECT_FALSE(ParseLocationDescription(Replace(kSmall, c.from, c.to), d, error, 26)) << c.to;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        EXPECT_EQ(d.scene, "unchanged") << c.to;
    }
}

TEST(LocationDescription, GroundFallsUnderTheWaterAndRisesBehindTheShore) {
    LocationDescription d;
    std::string error;
    ASSERT_TRUE(ParseLocationDescription(kSmall, d, error)) << error;
    // With level 1 and depth 3 the limit is 1 - 2.4 = -1.4, so the middle must reach more than 80
    // percent of the full depth.
    EXPECT_LT(LocationGroundHeight(d, {0, 10}), d.waterLevel - d.waterDepth * 0.8f) << "deep in the middle";
    // The angler at z -9 is 4 units beyond the lake's edge at z -5, and the ground there must be
    // above 1.3.
    EXPECT_GT(LocationGroundHeight(d, d.anglerPosition), d.waterLevel + 0.3f) << "the angler stands on dry ground";
    // Walking out from the middle, the ground never jumps and crosses the water level once.
    float last = LocationGroundHeight(d, {0, 10});
    int crossings = 0;
    // Samples z from 10 down to -39.75 in quarter steps. The first sample compares the middle with
    // itself, so it adds neither a jump nor a crossing.
    for (float z = 10; z > -40; z -= 0.25f) {
        float h = LocationGroundHeight(d, {0, z});
        EXPECT_LT(std::fabs(h - last), 0.6f) << "at z " << z;
        // A crossing is counted when two neighbouring samples lie on different sides of the water
        // level. Exactly one means a single shoreline, with no second pool or sandbank along this
        // line.
        if ((last < d.waterLevel) != (h < d.waterLevel)) ++crossings;
        last = h;
    }
    EXPECT_EQ(crossings, 1);
}

TEST(LocationDescription, ShippedLocationsAreValidAndFishable) {
    tl::LogCapture log;
    auto all = LoadLocationFolder(kLocations, 26);
    // The loader skips a broken file instead of failing, so the log is where a bad shipped file
    // shows up.
    EXPECT_FALSE(log.Contains("Location")) << "no shipped file is broken";
    auto it = std::find_if(all.begin(), all.end(), [](const auto& d) { return d.scene == "FreeFishingScene"; });
    ASSERT_NE(it, all.end());
    const LocationDescription& d = *it;
    // The water must start within a short cast of the starter rod (18 m) from where the angler stands.
    tl::Vec2 dir = (d.anglerLookAt - d.anglerPosition).normalized();
    // Stays at -1 if no water is found within 30 units, which then fails the lower bound below.
    float toWater = -1;
    // The direction has length one, so s is the distance walked from the angler, checked every 0.1
    // units.
    for (float s = 0; s < 30; s += 0.1f)
        if (LocationGroundHeight(d, d.anglerPosition + dir * s) < d.waterLevel) {
            toWater = s;
            break;
        }
    EXPECT_GT(toWater, 1.0f);
    EXPECT_LT(toWater, 8.0f);
    EXPECT_FALSE(d.snags.empty());
    EXPECT_FALSE(d.normalFish.empty());
}

TEST(LocationDescription, FolderSkipsBrokenFilesAndSecondDescriptionsWithALoggedError) {
    // The process id keeps test processes running at the same time from sharing a folder.
    auto dir = std::filesystem::temp_directory_path() / ("tl_locations_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that is flushed and closed at the end of its statement, so the
    // files are complete before the folder is read. The a, b, c prefixes fix the name order:
    // c_again.json is expected to be the duplicate, so a_pond.json has to be read first.
    std::ofstream(dir / "a_pond.json") << kSmall;
    std::ofstream(dir / "b_broken.json") << "{ \"scene\": ";
    std::ofstream(dir / "c_again.json") << kSmall;
    std::ofstream(dir / "notes.txt") << "not a location";
    tl::LogCapture log;
    auto all = LoadLocationFolder(dir);
    // Removed before the assertions, because a failing ASSERT would return early and leave the
    // folder behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].scene, "Pond");
    EXPECT_TRUE(log.Contains("b_broken.json: not valid JSON"));
    EXPECT_TRUE(log.Contains("c_again.json: scene 'Pond' is described twice"));
    EXPECT_EQ(log.Count("notes.txt"), 0);

    LocationDescription d;
    std::string error;
    EXPECT_FALSE(LoadLocationDescription(dir / "missing.json", d, error));
    EXPECT_TRUE(log.Contains("missing.json: cannot read the file"));
}

}  // namespace
