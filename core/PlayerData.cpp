/*
 * Keeps the player's record in step with the preference store, where possessions, net contents,
 * licences and quest progress are held as delimited text. Loading parses that text into lists the
 * game can read. The methods that change possessions, the net or licences reread the stored text,
 * edit it, write it back and run the matching loader again, so the store leads and the lists
 * follow. Quest progress has no list here and is parsed from the store on each query. Net sizes
 * and licence prices come from the live GameManager, so those lookups fail with a log line while
 * there is none.
 */
#include "core/PlayerData.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/StoredText.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"

using tl::PlayerPrefs;
using tl::SecurePrefs;

namespace {

// One of the nine kinds kept as stock text.
struct StockKind {
    const char* type;
    const char* key;
    const char* absent;
    // Pointers to members let one loader and one update path serve the whole table; `text`
    // receives the raw stored string and `list` its parsed entries.
    std::string PlayerData::*text;
    std::vector<CStock> PlayerData::*list;
    bool starterLocked;  // id 0 is the unlimited starter item and never changes
};

const StockKind kStockKinds[] = {
    {"Rod", "RODS", PlayerData::kStarterStock, &PlayerData::rods, &PlayerData::PlayerRods, true},
    {"Reel", "REELS", PlayerData::kStarterStock, &PlayerData::reels, &PlayerData::PlayerReels, true},
    {"Line", "LINES", PlayerData::kStarterStock, &PlayerData::lines, &PlayerData::PlayerLines, true},
    {"Hook", "HOOKS", PlayerData::kStarterStock, &PlayerData::hooks, &PlayerData::PlayerHooks, true},
    {"Float", "FLOATS", PlayerData::kStarterStock, &PlayerData::floats, &PlayerData::PlayerFloats, true},
    {"Bait", "BAITS", PlayerData::kStarterStock, &PlayerData::baits, &PlayerData::PlayerBaits, true},
    {"Boat", "BOATS", "", &PlayerData::boats, &PlayerData::PlayerBoats, false},
    {"Sonar", "SONARS", "", &PlayerData::sonars, &PlayerData::PlayerSonars, false},
    {"Groundbait", "GROUNDBAITS", "", &PlayerData::groundbaits, &PlayerData::PlayerGroundbaits, false},
};

// Matches the type name exactly, including case, and gives null for a name outside the table.
const StockKind* FindKind(const std::string& type) {
    for (const auto& k : kStockKinds)
        if (type == k.type) return &k;
    return nullptr;
}

// The raw text is kept whole while the list receives just the entries that parse. The list is
// cleared and refilled, so pointers or iterators to its old entries must not be held across a
// call.
void LoadStock(PlayerData& pd, const StockKind& kind) {
    pd.*kind.text = SecurePrefs::GetString(kind.key, kind.absent);
    int malformed = 0;
    auto pieces = stored_text::ParseStock(pd.*kind.text, &malformed);
    if (malformed)
        tl::Debug::LogError(std::string("stored \"") + kind.key + "\" has " + std::to_string(malformed) +
                            " malformed entries; they are kept in the store but not listed");
    auto& list = pd.*kind.list;
    list.clear();
    for (const auto& p : pieces) list.push_back({p.id, p.count});
}

const GameManager* Manager() { return GameManager::Instance(); }

}  // namespace

// ---- loading ----

void PlayerData::GetDataFromPrefs() {
    // The second argument of each read is the value a player without that key starts with. Fields
    // are overwritten from the store, so a change made to a field alone is lost here.
    Name = SecurePrefs::GetString("NAME", "PLAYER");
    Coins = SecurePrefs::GetInt("COINS", 0);
    Level = SecurePrefs::GetInt("LEVEL", 1);
    Awards = SecurePrefs::GetInt("AWARDS", 0);
    Tutorial = SecurePrefs::GetInt("TUTORIAL", 0);
    LastDayGame = SecurePrefs::GetInt("LAST_DAY_GAME", 1);
    GameOld = SecurePrefs::GetInt("GAME_OLD", 0);
    PlayerID = SecurePrefs::GetInt("PLAYER_ID", -1);
    Country = SecurePrefs::GetString("COUNTRY", "");
    TotalCastFish = SecurePrefs::GetInt("TOTAL_FISH", 0);
    TotalCastFishWeight = SecurePrefs::GetFloat("TOTAL_FISH_WEIGHT", 0.0f);
    // The graphics level lives in PlayerPrefs, unlike its neighbours, so code that saves it must
    // write to that store for the value to be found here.
    graphic_level = PlayerPrefs::GetInt("GRAPHICS", 2);
    sound_switch = SecurePrefs::GetInt("SOUND", 1);
    weight_unit = SecurePrefs::GetInt("WEIGHT_UNIT", 0);
    vibration_swith = SecurePrefs::GetInt("VIBRATION", 1);
    joystick_side = SecurePrefs::GetInt("JOYSTICK_SIDE", 1);
    idCurrentRod = SecurePrefs::GetInt("CurrentROD", 0);
    idCurrentReel = SecurePrefs::GetInt("CurrentREEL", 0);
    idCurrentLine = SecurePrefs::GetInt("CurrentLINE", 0);
    idCurrentFloat = SecurePrefs::GetInt("CurrentFLOAT", 0);
    idCurrentHook = SecurePrefs::GetInt("CurrentHOOK", 0);
    idcurrentBait = SecurePrefs::GetInt("CurrentBAIT", 0);
    GetBaits();
    GetReels();
    GetHooks();
    GetLines();
    GetRods();
    GetFloats();
    GetBoats();
    GetSonars();
    GetGroundbaits();
    GetNets();
    GetCatapult();
    GetLicences();
}

// These loaders dereference FindKind without a null check, which holds as long as the literal
// matches a type name in kStockKinds; rename both together.
void PlayerData::GetBaits() { LoadStock(*this, *FindKind("Bait")); }
void PlayerData::GetReels() { LoadStock(*this, *FindKind("Reel")); }
void PlayerData::GetHooks() { LoadStock(*this, *FindKind("Hook")); }
void PlayerData::GetLines() { LoadStock(*this, *FindKind("Line")); }
void PlayerData::GetRods() { LoadStock(*this, *FindKind("Rod")); }
void PlayerData::GetFloats() { LoadStock(*this, *FindKind("Float")); }
void PlayerData::GetBoats() { LoadStock(*this, *FindKind("Boat")); }
void PlayerData::GetSonars() { LoadStock(*this, *FindKind("Sonar")); }
void PlayerData::GetGroundbaits() { LoadStock(*this, *FindKind("Groundbait")); }

void PlayerData::GetNets() {
    idcurrentNet = SecurePrefs::GetInt("NET", 0);
    PlayerNets.ID = idcurrentNet;
    PlayerNets.Fishes.clear();
    net_fishes = SecurePrefs::GetString("NET_FISHES", "");
    int malformed = 0;
    // Fish are listed in stored order, and RemoveFishFromNet relies on that order to turn a list
    // position back into a stored piece.
    for (const auto& p : stored_text::ParseNet(net_fishes, &malformed)) PlayerNets.Fishes.push_back({p.id, p.weight});
    if (malformed)
        tl::Debug::LogError("stored \"NET_FISHES\" has " + std::to_string(malformed) +
                            " malformed entries; they are kept in the store but not listed");
}

void PlayerData::GetCatapult() {
    // -1 stands for no catapult, so 0 remains a usable item id.
    idcurrentCatapult = SecurePrefs::GetInt("CATAPULT", -1);
    PlayerCatapult.ID = idcurrentCatapult;
}

void PlayerData::GetLicences() {
    licences = SecurePrefs::GetString("LICENCE", kDefaultLicences);
    PlayerLicence.clear();
    // The position of a flag is the location id, and just the exact text "1" grants the licence:
    // "1;0;1" opens locations 0 and 2.
    for (std::string_view flag : stored_text::Split(licences, ';')) PlayerLicence.push_back({flag == "1"});
}

// ---- coins and counters ----

bool PlayerData::AddSubCoins(int value) {
    // The sum is formed in 64 bits so that it can't overflow before the range checks. With 300
    // coins stored, -500 gives -200 and is refused, with both store and field unchanged; -300
    // gives 0 and is accepted.
    long long next = static_cast<long long>(SecurePrefs::GetInt("COINS", 0)) + value;
    if (next < 0) return false;
    if (next > 2147483647LL) {
        tl::Debug::LogError("coin balance would overflow; the change is refused");
        return false;
    }
    SecurePrefs::SetInt("COINS", static_cast<int>(next));
    Coins = static_cast<int>(next);
    return true;
}

void PlayerData::IncLevel() {
    // Counts up from the field, not from the store, so the record has to be loaded first or the
    // default level would be written over the saved one.
    ++Level;
    SecurePrefs::SetInt("LEVEL", Level);
}

bool PlayerData::AddTotalFish(float weight_value) {
    // Both totals start from the stored figures, so a stale field can't lose an earlier catch; the
    // fields are then set to match.
    int total = SecurePrefs::GetInt("TOTAL_FISH", 0) + 1;
    float weight = SecurePrefs::GetFloat("TOTAL_FISH_WEIGHT", 0.0f) + weight_value;
    SecurePrefs::SetInt("TOTAL_FISH", total);
    SecurePrefs::SetFloat("TOTAL_FISH_WEIGHT", weight);
    TotalCastFish = total;
    TotalCastFishWeight = weight;
    return true;
}

bool PlayerData::AddAwards() {
    int awards = SecurePrefs::GetInt("AWARDS", 0) + 1;
    SecurePrefs::SetInt("AWARDS", awards);
    Awards = awards;
    return true;
}

void PlayerData::SetTutorialDone() {
    // The flag is what limits the 500 coin reward to one payment, so it is tested before anything
    // else and set before the coins are added.
    if (Tutorial == 1) return;
    Tutorial = 1;
    SecurePrefs::SetInt("TUTORIAL", 1);
    AddSubCoins(500);
}

void PlayerData::SetShare(int val) {
    if (is_share == 0) AddSubCoins(1000);
    is_share = val;
    SecurePrefs::SetInt("SHARE", val);
}

void PlayerData::SetRate(int val) {
    is_rate = val;
    SecurePrefs::SetInt("RATE", val);
}

void PlayerData::RegisterToServer(int player_id, const std::string& player_name, const std::string& player_country) {
    SecurePrefs::SetInt("PLAYER_ID", player_id);
    // The given name is taken just while "isChangeName" is 0; otherwise the stored name stays. The
    // id and country are written in either case.
    if (SecurePrefs::GetInt("isChangeName", 0) == 0) {
        SecurePrefs::SetString("NAME", player_name);
        Name = player_name;
    }
    SecurePrefs::SetString("COUNTRY", player_country);
    PlayerID = player_id;
    Country = player_country;
}

void PlayerData::SetCurrentItemUsePrefs(const std::string& typePrefs, int item_id) {
    // `typePrefs` is the store key itself, such as "CurrentROD". The matching idCurrent field
    // isn't touched and keeps its old value until it is set or the record is loaded again.
    SecurePrefs::SetInt(typePrefs, item_id);
}

// ---- possessions ----

bool PlayerData::AddSubItem(int item_id, const std::string& item_type, int amount) {
    if (item_type == "Catapult") {
        // One catapult is held at a time: a negative amount clears it to -1, and any other amount,
        // even 0, makes this item the current one.
        SecurePrefs::SetInt("CATAPULT", amount < 0 ? -1 : item_id);
        GetCatapult();
        return true;
    }
    if (item_type == "Net") {
        // Net 0 is what a player falls back to when a net is taken away, so it can be neither
        // added nor removed.
        if (item_id == 0) return false;
        SecurePrefs::SetInt("NET", amount < 0 ? 0 : item_id);
        GetNets();
        return true;
    }
    const StockKind* kind = FindKind(item_type);
    if (!kind) return false;
    // For the first six kinds in the table, item 0 is refused before the store is read, whatever
    // the amount.
    if (kind->starterLocked && item_id == 0) return false;

    const auto& list = this->*kind->list;
    // Ownership is judged from the list of the last load, while the count is changed in freshly
    // read text. The two can disagree, which is the case handled when ChangeStockCount fails.
    bool owned = std::any_of(list.begin(), list.end(), [item_id](const CStock& e) { return e.ID == item_id; });
    std::string text = SecurePrefs::GetString(kind->key, kind->absent);
    if (owned) {
        if (!stored_text::ChangeStockCount(text, item_id, amount)) {
            tl::Debug::LogError(std::string("stored \"") + kind->key + "\" no longer lists item " +
                                std::to_string(item_id) + "; nothing changed");
            // Reloading brings the list back in line with the store, so the next call no longer
            // takes the item for owned.
            LoadStock(*this, *kind);
            return false;
        }
    } else {
        // An item the player lacks can't be reduced, and an entry with a count of 0 is not
        // created.
        if (amount < 1) return false;
        stored_text::AppendPiece(text, std::to_string(item_id) + ";" + std::to_string(amount));
    }
    // The text is stored before the reload because LoadStock reads from the store, not from this
    // local string.
    SecurePrefs::SetString(kind->key, text);
    LoadStock(*this, *kind);
    return true;
}

bool PlayerData::CheckIsOwnedItem(int id, const std::string& item_type) const {
    if (item_type != "Bait") return false;
    return std::any_of(PlayerBaits.begin(), PlayerBaits.end(), [id](const CStock& e) { return e.ID == id; });
}

// ---- keep net ----

float PlayerData::GetTotalFishVolumeNet() const {
    float total = 0;
    for (const auto& f : PlayerNets.Fishes) total += f.weight;
    return total;
}

namespace {
// A net id is used directly as an index into game_nets, so the catalogue's order matters. An
// unknown id or a missing manager yields 0, which makes AddFishToNet refuse any fish of positive
// weight.
float NetVolume(int netId) {
    const GameManager* gm = Manager();
    if (!gm || netId < 0 || netId >= static_cast<int>(gm->game_nets.size())) {
        tl::Debug::LogError("keep net " + std::to_string(netId) + " is not in the catalogue; it holds nothing");
        return 0.0f;
    }
    return gm->game_nets[static_cast<size_t>(netId)].Volume;
}
}  // namespace

// Can be negative: if the net id is unknown while 12 units of fish are listed, the result is 0 -
// 12 = -12.
float PlayerData::GetFreeVolumeNet() const { return NetVolume(idcurrentNet) - GetTotalFishVolumeNet(); }

bool PlayerData::AddFishToNet(int fish_id, float fish_weight) {
    // An exact fit is accepted. With a volume of 10 and 7.5 already inside, a fish of 2.5 gives 10
    // < 10, which is false, so it goes in; 2.6 is refused.
    if (NetVolume(idcurrentNet) < GetTotalFishVolumeNet() + fish_weight) return false;
    std::string text = SecurePrefs::GetString("NET_FISHES", "");
    stored_text::AppendPiece(text, std::to_string(fish_id) + ";" + stored_text::FormatWeight(fish_weight));
    SecurePrefs::SetString("NET_FISHES", text);
    GetNets();
    return true;
}

bool PlayerData::RemoveFishFromNet(int fish_index) {
    if (PlayerNets.Fishes.empty()) return false;
    std::string text = SecurePrefs::GetString("NET_FISHES", "");
    auto pieces = stored_text::Split(text, '*');
    // Positions count the listed (well-formed) fish, in stored order.
    std::vector<std::string> kept;
    int index = 0;
    bool removed = false;
    for (std::string_view piece : pieces) {
        bool wellFormed = !stored_text::ParseNet(piece).empty();
        // The index advances just for well-formed pieces, because && stops before index++ on the
        // others. For "3;1.5*x*7;2" and position 1, the malformed "x" is kept without being
        // counted and "7;2" is dropped. A negative position matches nothing.
        if (wellFormed && index++ == fish_index && !removed) {
            removed = true;
            continue;
        }
        kept.emplace_back(piece);
    }
    if (!removed) {
        tl::Debug::LogError("no fish at keep-net position " + std::to_string(fish_index));
        return false;
    }
    SecurePrefs::SetString("NET_FISHES", stored_text::Join(kept, '*'));
    GetNets();
    return true;
}

// ---- fishing licences ----

int PlayerData::GetLicencePrize(int location_id) const {
    const GameManager* gm = Manager();
    // A location id indexes LicencesPrize directly. The 0 returned on failure looks like a free
    // licence, so callers that charge for one must check the range themselves.
    if (!gm || location_id < 0 || location_id >= static_cast<int>(gm->LicencesPrize.size())) {
        tl::Debug::LogError("no licence price for location " + std::to_string(location_id));
        return 0;
    }
    return gm->LicencesPrize[static_cast<size_t>(location_id)];
}

void PlayerData::Addlicence(int location_id) {
    std::string text = SecurePrefs::GetString("LICENCE", kDefaultLicences);
    auto flags = stored_text::Split(text, ';');
    if (location_id < 0 || location_id >= static_cast<int>(flags.size())) return;
    // The flags are copied into strings so one can be replaced and the rest written back as read:
    // "1;0;0" with location 2 becomes "1;0;1".
    std::vector<std::string> pieces(flags.begin(), flags.end());
    pieces[static_cast<size_t>(location_id)] = "1";
    SecurePrefs::SetString("LICENCE", stored_text::Join(pieces, ';'));
    GetLicences();
}

bool PlayerData::BuyLicence(int location_id) {
    const GameManager* gm = Manager();
    if (!gm || location_id < 0 || location_id >= static_cast<int>(gm->LicencesPrize.size())) {
        tl::Debug::LogError("cannot buy a licence for unknown location " + std::to_string(location_id));
        return false;
    }
    // Payment comes first, so a player who can't afford the price gets no licence. The range check
    // above has to precede it, since an unknown location would be priced at 0 and pass.
    if (!AddSubCoins(-GetLicencePrize(location_id))) return false;
    Addlicence(location_id);
    return true;
}

// ---- quest progress ----

namespace {
using Progress = std::vector<std::vector<std::string>>;

// Semicolons separate locations and asterisks separate the targets within one, so "1*0;0" gives
// location 0 two targets and location 1 a single one. The pieces are copied into strings, so the
// result doesn't depend on the local text.
Progress ReadProgress(int country_id) {
    std::string text = SecurePrefs::GetString(PlayerData::QuestKey(country_id), PlayerData::kDefaultQuestProgress);
    Progress out;
    for (std::string_view loc : stored_text::Split(text, ';')) {
        std::vector<std::string> targets;
        for (std::string_view t : stored_text::Split(loc, '*')) targets.emplace_back(t);
        out.push_back(std::move(targets));
    }
    return out;
}

// The location is tested before it is used as an index, so the order of the conditions matters.
// With target_id left at 0, the check asks whether the location exists and has at least one
// target.
bool InRange(const Progress& p, int location_id, int target_id = 0) {
    return location_id >= 0 && location_id < static_cast<int>(p.size()) && target_id >= 0 &&
           target_id < static_cast<int>(p[static_cast<size_t>(location_id)].size());
}
}  // namespace

void PlayerData::AddQestTargetReached(int country_id, int location_id, int target_id) {
    Progress p = ReadProgress(country_id);
    if (!InRange(p, location_id, target_id)) {
        tl::Debug::LogError("quest progress of country " + std::to_string(country_id) + " has no target " +
                            std::to_string(location_id) + "/" + std::to_string(target_id) + "; nothing stored");
        return;
    }
    // The whole country is written back, not just this target: "0*0;0*1" with location 0 and
    // target 1 becomes "0*1;0*1". On the first success the default progress is stored along with
    // it.
    p[static_cast<size_t>(location_id)][static_cast<size_t>(target_id)] = "1";
    std::vector<std::string> locs;
    for (auto& targets : p) locs.push_back(stored_text::Join(targets, '*'));
    SecurePrefs::SetString(QuestKey(country_id), stored_text::Join(locs, ';'));
}

bool PlayerData::GetQestTargetIsReached(int country_id, int location_id, int target_id) const {
    Progress p = ReadProgress(country_id);
    return InRange(p, location_id, target_id) &&
           p[static_cast<size_t>(location_id)][static_cast<size_t>(target_id)] == "1";
}

bool PlayerData::GetQestTargetsInLocationIsReached(int country_id, int location_id) const {
    Progress p = ReadProgress(country_id);
    if (!InRange(p, location_id)) return false;  // a location the text does not hold is not reached
    const auto& targets = p[static_cast<size_t>(location_id)];
    // A single "0" keeps the location open, so "1*0*1" is not reached.
    return std::none_of(targets.begin(), targets.end(), [](const std::string& t) { return t == "0"; });
}

bool PlayerData::GetQestCountryIsReached(int country_id) const {
    Progress p = ReadProgress(country_id);
    // One open target in any location is enough to fail the country: "1*1;1*0" gives false.
    for (const auto& targets : p)
        if (std::any_of(targets.begin(), targets.end(), [](const std::string& t) { return t == "0"; })) return false;
    return true;
}

int PlayerData::GetIdQestTargetLocationIsNotReached(int country_id, int location_id) const {
    // -1 is also the answer for an unknown location or one with no open target, so callers can't
    // tell these apart. Otherwise the lowest open index is returned: "1*0*0" gives 1.
    if (location_id == -1) return -1;
    Progress p = ReadProgress(country_id);
    if (!InRange(p, location_id)) return -1;
    const auto& targets = p[static_cast<size_t>(location_id)];
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i] == "0") return static_cast<int>(i);
    return -1;
}

// ---- graphics ----

void PlayerData::SetGraphicsQuality() {
    // Works from the field, so graphic_level must be loaded or set beforehand. Fog needs a level
    // above 2: the default level 2 runs without it and level 3 turns it on.
    const int L = graphic_level;
    tl::QualitySettings::SetQualityLevel(L, false);
    ApplyTerrainQuality(L);
    tl::QualitySettings::SetVSyncCount(0);
    tl::Application::SetTargetFrameRate(30);
    tl::RenderSettings::SetFog(L > 2);
}
