/*
 * Declares the player record and the small value types it is built from. Possessions appear in two
 * forms: raw strings such as baits or licences, and parsed lists such as PlayerBaits or
 * PlayerLicence. The two are plain public members, so nothing in the type itself keeps them equal
 * when one is assigned directly. The nine stock names are aliases of a single struct, so the
 * compiler accepts a bait where a reel is meant, and possession calls carry the kind as a string.
 */
#pragma once
// The player's record: everything earned or chosen, kept in step with the preference stores. Every
// change is written at once and the possession lists are then rebuilt from the stored text, which is
// always the master copy.

#include <memory>
#include <string>
#include <vector>

namespace tl {
// A forward declaration is enough here because the avatar is held through a shared_ptr, which
// keeps the sprite header out of everything that includes this one.
struct Sprite;
}

// The numbers are written out, so reordering the names does not change what an int cast gives.
enum class LocationType : int { FreeFishing = 0, Quest = 1, Tournament = 2 };

// A stock entry: catalogue id and units held (-1 = the unlimited starter item).
struct CStock {
    int ID = 0;
    // The unlimited marker is negative, so a test such as "count > 0" would treat the starter item
    // as not held.
    int Ilosc = 0;
};
using CBaits = CStock;
using CReels = CStock;
using CHooks = CStock;
using CLines = CStock;
using CRods = CStock;
using CFloats = CStock;
using CBoats = CStock;
using CSonars = CStock;
using CGroundbaits = CStock;

// Two catches of the same species share an ID, so an ID alone does not single out one entry of a
// net.
struct NetFish {
    int ID = 0;          // fish id
    float weight = 0;    // kilograms
};

struct CNets {
    int ID = 0;                  // net id
    std::vector<NetFish> Fishes;  // empty when the net is empty
};

struct CCatapult {
    int ID = -1;  // -1 = no catapult
};

struct CLicence {
    // No location id is stored beside the flag, so an entry's position in PlayerLicence is all
    // that tells which licence it is.
    bool isLicence = false;
};

struct CQuest {
    int ID = 0;
};

class PlayerData {
public:
    int PlayerID = 0;
    std::string Name;
    std::string Country;
    int Coins = 0;
    int Level = 1;
    int Awards = 0;
    int TotalCastFish = 0;
    float TotalCastFishWeight = 0;
    int Tutorial = 0;
    int GameOld = 1;
    // Scene ids index the weather table from 0, so -1 matches no location there.
    int CurrentSceneId = -1;
    int CurrentTournamentId = -1;
    int TournamentPrizeRevard = 0;
    int CurrentQuestID = -1;
    int CurrentQuestLocationTargetID = 0;
    int CurrentQuestLocationID = -1;
    int LastDayGame = 1;
    bool isTargetLocationQuestReached = false;
    bool isTutorialReached = false;
    int is_share = 0;
    int is_rate = 0;
    LocationType CurrentLocationType = LocationType::FreeFishing;
    int graphic_level = 2;
    int sound_switch = 1;
    int weight_unit = 0;
    int vibration_swith = 1;
    int joystick_side = 1;
    std::string avatar_url;
    bool hide_fb_info = false;
    std::string baits, reels, hooks, lines, rods, floats, boats, sonars, groundbaits;
    std::string net_fishes;
    std::string catapult;
    std::string licences;
    // The default selection is id 0, the same id that kStarterStock grants.
    int idCurrentRod = 0, idCurrentReel = 0, idCurrentLine = 0, idCurrentFloat = 0, idCurrentHook = 0,
        idcurrentBait = 0;
    int idcurrentNet = 0;
    int idcurrentCatapult = 0;
    std::vector<CBaits> PlayerBaits;
    std::vector<CReels> PlayerReels;
    std::vector<CHooks> PlayerHooks;
    std::vector<CLines> PlayerLines;
    std::vector<CFloats> PlayerFloats;
    std::vector<CRods> PlayerRods;
    std::vector<CBoats> PlayerBoats;
    std::vector<CSonars> PlayerSonars;
    CNets PlayerNets;
    CCatapult PlayerCatapult;
    std::vector<CGroundbaits> PlayerGroundbaits;
    std::vector<CLicence> PlayerLicence;
    std::shared_ptr<tl::Sprite> AvatarPicture;

    // ---- loading ----
    void GetDataFromPrefs();
    void GetBaits();
    void GetReels();
    void GetHooks();
    void GetLines();
    void GetRods();
    void GetFloats();
    void GetBoats();
    void GetSonars();
    void GetGroundbaits();
    void GetNets();
    void GetCatapult();
    void GetLicences();

    // ---- coins and counters ----
    bool AddSubCoins(int value);
    void IncLevel();
    bool AddTotalFish(float weight_value);
    bool AddAwards();
    void SetTutorialDone();
    void SetShare(int val);
    void SetRate(int val);
    void RegisterToServer(int player_id, const std::string& player_name, const std::string& player_country);
    void SetCurrentItemUsePrefs(const std::string& typePrefs, int item_id);

    // ---- possessions ----
    bool AddSubItem(int item_id, const std::string& item_type, int amount);
    bool CheckIsOwnedItem(int id, const std::string& item_type) const;

    // ---- keep net ----
    float GetTotalFishVolumeNet() const;
    float GetFreeVolumeNet() const;
    bool AddFishToNet(int fish_id, float fish_weight);
    bool RemoveFishFromNet(int fish_index);

    // ---- fishing licences ----
    int GetLicencePrize(int location_id) const;
    void Addlicence(int location_id);
    bool BuyLicence(int location_id);

    // ---- quest progress ----
    void AddQestTargetReached(int country_id, int location_id, int target_id);
    bool GetQestTargetIsReached(int country_id, int location_id, int target_id) const;
    bool GetQestTargetsInLocationIsReached(int country_id, int location_id) const;
    bool GetQestCountryIsReached(int country_id) const;
    int GetIdQestTargetLocationIsNotReached(int country_id, int location_id) const;

    // ---- graphics ----
    void SetGraphicsQuality();

    // Defaults of the stored texts.
    static constexpr const char* kStarterStock = "0;-1";
    // Twelve flags, of which just the first is set, so a new player starts with the licence at
    // position 0.
    static constexpr const char* kDefaultLicences = "1;0;0;0;0;0;0;0;0;0;0;0";
    // Two locations with six targets each, every target still at 0.
    static constexpr const char* kDefaultQuestProgress = "0*0*0*0*0*0;0*0*0*0*0*0";
    // Gives each country its own key; id 3 becomes "COUNTRY_3".
    static std::string QuestKey(int country_id) { return "COUNTRY_" + std::to_string(country_id); }
};
