#pragma once
// What a fishing location is made of, as authored in data/locations/*.json: the ground around one or
// more lakes, the water, where the angler starts, the snags on the bottom, the fish pools and the
// weather entry. Coordinates are world metres on the ground plane (x, z); heights are world y.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct LocationFish {
    int fishID = 0;
    tl::Vec2 weight;  // kg; the second value is the species' heaviest fish here
};

struct LocationLake {
    tl::Vec2 center;
    tl::Vec2 radii{40, 30};   // metres along the lake's own x and z
    float rotation = 0;       // degrees about the vertical
    float shoreWidth = 8;     // metres from the water's edge to full depth
    float wobble = 0.1f;      // how far the edge strays from the ellipse, fraction of the radius
};

struct LocationSnag {
    tl::Vec2 position;
    tl::Vec2 size{2, 2};      // metres along x and z
    std::string kind = "stump";  // "stump" (a dead trunk), "branches" or "weed"
};

struct LocationFishZone {
    tl::Vec2 position;
    float radius = 6;         // metres; the zone object's scale along x
    std::vector<LocationFish> fish;
};

struct LocationDescription {
    std::string scene;        // the scene name it is registered under
    int buildIndex = -1;
    int sceneId = 0;          // the player's CurrentSceneId here: its weather entry
    std::string title;

    tl::Vec3 terrainSize{240, 30, 240};  // x and z span, y the highest ground above the terrain's base
    int terrainResolution = 129;
    float landHeight = 1.5f;  // metres above the water a little way back from the edge
    float hillHeight = 6;     // metres of rolling hills further back
    float hillScale = 0.02f;  // hills per metre
    uint32_t seed = 1;        // noise of the shore line and hills, and the vegetation scatter

    float waterLevel = 0;     // world height of the surface
    float waterDepth = 5;     // metres below the surface in the middle of each lake
    std::vector<LocationLake> lakes;

    tl::Vec2 anglerPosition;
    tl::Vec2 anglerLookAt;

    std::vector<LocationSnag> snags;
    std::vector<LocationFish> normalFish;
    std::vector<LocationFishZone> fishZones;

    int trees = 120;
    int grass = 1200;
    int reeds = 80;
    float fogDensity = 0.004f;
};

// Parses and checks a location; on failure `out` is left as it was and `error` names the key and
// what was wrong with it (e.g. "water.lakes[1].radii: expected 2 positive numbers"). With `fishCount`
// >= 0, fish ids must be below it (the catalogue's species).
bool ParseLocationDescription(std::string_view jsonText, LocationDescription& out, std::string& error,
                              int fishCount = -1);

// Reads the file, then ParseLocationDescription; a failure is logged with the file name.
bool LoadLocationDescription(const std::filesystem::path& file, LocationDescription& out, std::string& error,
                             int fishCount = -1);

// Every valid location in a folder, sorted by file name; broken files and a second description of the
// same scene are logged and left out.
std::vector<LocationDescription> LoadLocationFolder(const std::filesystem::path& folder, int fishCount = -1);

// Ground height of the location at a point (world y), from the lakes, shore and hills; the terrain is
// sampled from this.
float LocationGroundHeight(const LocationDescription& location, tl::Vec2 point);

// How far inside the water a point is: below 1 within a lake's edge, 1 on the edge, above 1 outside.
float LocationLakeDistance(const LocationDescription& location, tl::Vec2 point);
