#pragma once
// The read-only catalogue of everything the player can catch or own. Every id in the game is an index
// into one of these arrays. Sprites, 3D templates, materials and sounds are resource paths
// (e.g. "Icons/Fish/0", "Models/Rods/0", "Sounds/CoinsIn"). Weights are kilograms, prices coins.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct GameFish {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string Model;              // the fish body spawned on the hook
    std::string ShopModel;
    tl::Vec2 Weight;                // kg, (lightest, heaviest a hooked fish may be)
    float Reccord = -1;
    float KgSellValue = 10;         // coins per kilogram at the fish market
    std::string Description;
    std::string DescriptionCh;
    std::string Language_key_name;
    std::string Language_key_desc;
};

struct GameItemRod {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string Model;
    std::string ShopModel;
    float range_cast = 10;          // longest cast, metres
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    int Amount = 1;
    float Tenson = 0;               // rod strength; with the line's it sets the tension bar's scale
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct GameItemReel {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string Model;
    std::string ShopModel;
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    int Amount = 1;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct GameItemLines {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string ShopModel;
    std::string Material_line;      // material of the drawn fishing line
    std::string Description;
    std::string DescriptionCh;
    float Tenson = 0.1f;            // line strength
    int Lenght = 150;
    int Price = 0;
    int Amount = 150;               // line units; a cast uses one, a break two
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct GameItemHook {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string Model;
    std::string ShopModel;
    std::string Description;
    std::string DescriptionCh;
    int size = 12;                  // hook size number; a hooked fish gains weight / (size * 2)
    int Price = 0;
    int Amount = 3;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct GameItemFloat {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string Model;
    std::string ShopModel;
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    int Amount = 1;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct FishIdBaits {
    int id = 0;                     // a fish id
};

struct GameItemBaits {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string Model;
    std::string ShopModel;
    bool isSpinningMethod = false;  // a lure fished by retrieving, else a bait under a float
    float weight_factor = 1;        // upper end of the random multiplier of a hooked fish's weight
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    std::vector<FishIdBaits> fishIdBaits;  // the species that take this bait
    int Amount = 1;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct GameItemBoats {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string Model;              // the boat put on the water
    std::string ShopModel;
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    int Amount = 1;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct GameItemSonars {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string Model;
    std::string ShopModel;
    float Range = 0;                // detection range, units from the camera
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    int Amount = 1;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct GameItemGroundbaits {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string ShopModel;
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    int fishIdGroundbaits = -1;     // the species it is meant for, -1 = any
    float fishWeightFactor = 1.1f;
    float timeLifie = 60;           // seconds the laid zone lasts
    tl::Color color_groundbait;     // colour of the thrown ball
    int Amount = 20;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct FishIdGroundbaits {
    int id = 0;
};

struct GameItemNets {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string ShopModel;
    float Volume = 0;               // capacity in kilograms of fish
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    int Amount = 1;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

struct GameItemCatapult {
    std::string Name;
    std::string NameCh;
    std::string Icon;
    std::string ShopModel;
    float Range = 0;                // groundbait throwing range, units from the camera
    std::string Description;
    std::string DescriptionCh;
    int Price = 0;
    int Amount = 1;
    std::string Language_key_name;
    std::string Language_key_desc;
    bool isDiscount = false;
};

// One quest target; -1 in a condition means the condition is absent.
struct QuestsTargets {
    int FishIdTarget = -1;              // species required, -1 = any
    float FishWeightTarget = -1;        // one fish of at least this many kg
    float FishTotalWeightTarget = -1;   // kg caught in total
    int FishTotalTarget = -1;           // number of fish
    int TimeTarget = 20;                // minutes allowed
};

struct QuestsLocation {
    int locationID = 0;             // index into LicencesPrize and the player's licence list
    std::string LocationImage;
    std::string Namelocation;
    std::string SceneName;          // the fishing scene loaded for the location
    std::string Language_key_desc;
    std::vector<QuestsTargets> Targets;
};

struct GameQuest {
    std::string CountryName;        // as the globe names it
    std::vector<QuestsLocation> questLocations;
    std::string Language_key_name;
    float country_zoom = 0.2f;      // globe zoom when flying to the country (1 = fully out)
    float camera_zoom = 40;         // field of view of the country view, degrees
    float camera_rotation = 0;      // globe rotation about its vertical axis, degrees; <= 0: none
};

// The fields every equipment kind shares, looked up by item type key. The views point into the
// catalogue and stay valid while it lives unchanged.
struct CatalogueItem {
    std::string_view Name;
    std::string_view NameCh;
    std::string_view Icon;
    std::string_view ShopModel;
    std::string_view Description;
    std::string_view DescriptionCh;
    int Price = 0;
    int Amount = 1;
    std::string_view Language_key_name;
    std::string_view Language_key_desc;
    bool isDiscount = false;
};

struct Catalogue {
    std::string CoinsIcon;
    std::vector<std::string> gameSounds;    // 0: coins received, 1: a boat hits the terrain, 2: coins spent
    std::vector<GameFish> game_fish;
    std::vector<GameItemRod> game_rods;
    std::vector<GameItemReel> game_reels;
    std::vector<GameItemLines> game_lines;
    std::vector<GameItemHook> game_hooks;
    std::vector<GameItemFloat> game_floats;
    std::vector<GameItemBaits> game_baits;
    std::vector<GameItemBoats> game_boats;
    std::vector<GameItemSonars> game_sonars;
    std::vector<GameItemGroundbaits> game_groundbaits;
    std::vector<GameItemNets> game_nets;
    std::vector<GameItemCatapult> game_catapult;
    std::vector<GameQuest> game_quest;
    std::vector<int> LicencesPrize;         // licence price in coins; index = location id

    // The equipment kinds, named by these exact keys everywhere.
    static constexpr std::array<std::string_view, 11> ItemTypes = {
        "Rod", "Reel", "Line", "Hook", "Float", "Bait", "Boat", "Sonar", "Groundbait", "Net", "Catapult"};

    int Count(std::string_view itemType) const;  // records of that kind; -1 for an unknown key
    std::optional<CatalogueItem> Item(std::string_view itemType, int id) const;  // none for unknown key or id
};
