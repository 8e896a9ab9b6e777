/*
 * Turns catalogue JSON into a filled Catalogue, or into an error text that names the offending
 * entry. Reading and validation are separate passes: the first walks the JSON recursively through
 * overloads chosen by field type and stops at the first bad value, while the second checks the
 * finished records against each other and the game's limits and collects every broken rule. The
 * path of the current value is passed down through the reading, so a message can point at
 * something like game_quest[0].questLocations[1].SceneName. The caller's catalogue is replaced
 * only after both passes succeed.
 */
#include "core/CatalogueLoader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using json = nlohmann::json;

// The limits below are applied in different ways: licence slots and catapult cups are upper
// bounds, locations and targets must match exactly, and sounds are a minimum. Valid location ids
// are therefore 0 to 11.
constexpr int kLicenceSlots = 12;        // locations the stored licence text holds
constexpr size_t kLocationsPerCountry = 2; // stored quest progress: two locations of six targets
constexpr size_t kTargetsPerLocation = 6;
constexpr size_t kCatapultCups = 3;      // catapult cups on the fishing scene's throw rig
constexpr size_t kGameSounds = 3;        // coins received, boat hits the terrain, coins spent

// ---- Reading ----

// Thrown inside the reading below and caught in ParseCatalogue: the first bad value ends the parse.
struct ParseError {
    std::string message;
};

// An empty path stands for the root object, whose messages carry no location. Because this does
// not return, the readers below can use the value right after a failed check without an else.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw ParseError{path.empty() ? "catalogue: " + what : "catalogue: " + path + ": " + what};
}

std::string Found(const json& j) {
    return std::string("found ") + j.type_name();
}

void ReadValue(const json& j, const std::string& path, std::string& out) {
    if (!j.is_string()) Fail(path, "expected a string, " + Found(j));
    out = j.get<std::string>();
}

void ReadValue(const json& j, const std::string& path, int& out) {
    // Fractional numbers are caught first so the message can show the value itself. This also
    // rejects 5.0, which JSON parsing stores as a float.
    if (j.is_number_float()) Fail(path, "expected a whole number, found " + j.dump());
    if (!j.is_number_integer()) Fail(path, "expected a whole number, " + Found(j));
    // The parser stores non-negative integers as unsigned. Comparing them as such matters for huge
    // values: 18446744073709551615 read as signed would become -1 and pass the range test.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) Fail(path, j.dump() + " is out of range");
        out = static_cast<int>(v);
    } else {
        auto v = j.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) Fail(path, j.dump() + " is out of range");
        out = static_cast<int>(v);
    }
}

void ReadValue(const json& j, const std::string& path, float& out) {
    if (!j.is_number()) Fail(path, "expected a number, " + Found(j));
    double v = j.get<double>();
    // The range is tested while the value is still a double, because converting one beyond the
    // float range is undefined. For example, 1e39 fails here, as FLT_MAX is about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) Fail(path, j.dump() + " is out of range");
    out = static_cast<float>(v);
}

void ReadValue(const json& j, const std::string& path, bool& out) {
    if (!j.is_boolean()) Fail(path, "expected true or false, " + Found(j));
    out = j.get<bool>();
}

void ReadValue(const json& j, const std::string& path, tl::Vec2& out) {
    // The size is checked before the elements are touched. Only the shape is settled here; whether
    // min is above 0 and no larger than max is left to CheckFish.
    if (!j.is_array() || j.size() != 2) Fail(path, "expected [min, max], found " + j.dump());
    ReadValue(j[0], path + "[0]", out.x);
    ReadValue(j[1], path + "[1]", out.y);
}

void ReadValue(const json& j, const std::string& path, tl::Color& out) {
    if (!j.is_string()) Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", " + Found(j));
    if (!tl::Color::ParseHtml(j.get<std::string>().c_str(), out))
        Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + j.dump());
}

// In the JSON a bait's species are plain numbers, such as [0, 4], not objects. This overload wraps
// each number in the struct, and the error path stays that of the number.
void ReadValue(const json& j, const std::string& path, FishIdBaits& out) {
    ReadValue(j, path, out.id);
}

// The fields of one JSON object; every key must be read, so a misspelt key is an error.
class Reader {
public:
    // Keeps a reference to the JSON, which must outlive the reader. Anything but an object is
    // refused at once, since Finish asks its iterators for keys and only objects have them.
    Reader(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) Fail(path_, "expected an object, " + Found(j_));
    }

    template <class T>
    void Required(const char* key, T& out) {
        // Only a missing key counts as missing. A key present with null goes on to the type check
        // and fails there as "found null".
        const json* v = Find(key);
        if (!v) Fail(path_, std::string("missing required key \"") + key + "\"");
        Read(*v, Sub(key), out);
    }

    template <class T>
    void Optional(const char* key, T& out) {
        // When the key is absent, out is left alone and keeps the default from its struct. An
        // explicit null is still an error, not a way to ask for the default.
        if (const json* v = Find(key)) Read(*v, Sub(key), out);
    }

    // An "id" key is optional and, when given, must repeat the entry's position.
    void Id(size_t index) {
        // Looking the key up also marks it as used, so Finish accepts it. The number is only
        // compared and not stored: an entry at position 2 may say 2 or leave it out, but 3 is an
        // error.
        const json* v = Find("id");
        if (!v) return;
        int id = 0;
        ReadValue(*v, Sub("id"), id);
        if (id < 0 || static_cast<size_t>(id) != index)
            Fail(Sub("id"), std::to_string(id) + " does not match the entry's position " + std::to_string(index));
    }

    // Must run after all fields have been asked for, because any key not looked up by then is
    // reported as unknown.
    void Finish() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!used_.count(it.key())) Fail(path_, "unknown key \"" + it.key() + "\"");
    }

private:
    const json* Find(const char* key) {
        auto it = j_.find(key);
        if (it == j_.end()) return nullptr;
        // Marked on lookup, whatever the value turns out to be. Every lookup therefore has to go
        // through here, or Finish would reject a valid key.
        used_.insert(key);
        return &*it;
    }
    // Builds the path for messages: "Price" under "game_rods[2]" becomes "game_rods[2].Price",
    // while a root key stands without a leading dot.
    std::string Sub(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    // Defined further down, after ReadAny, because the two call each other: ReadAny creates a
    // Reader for a record, and the Reader calls ReadAny for its fields.
    template <class T>
    void Read(const json& v, const std::string& path, T& out);

    const json& j_;
    std::string path_;
    std::set<std::string> used_;
};

// A new record type needs an overload here and a place in kIsRecord. ReadAny hands any other type
// that is not a vector to ReadValue.
void Fields(Reader& r, GameFish& x);
void Fields(Reader& r, GameItemRod& x);
void Fields(Reader& r, GameItemReel& x);
void Fields(Reader& r, GameItemLines& x);
void Fields(Reader& r, GameItemHook& x);
void Fields(Reader& r, GameItemFloat& x);
void Fields(Reader& r, GameItemBaits& x);
void Fields(Reader& r, GameItemBoats& x);
void Fields(Reader& r, GameItemSonars& x);
void Fields(Reader& r, GameItemGroundbaits& x);
void Fields(Reader& r, GameItemNets& x);
void Fields(Reader& r, GameItemCatapult& x);
void Fields(Reader& r, GameQuest& x);
void Fields(Reader& r, QuestsLocation& x);
void Fields(Reader& r, QuestsTargets& x);

// Records of the top-level arrays may carry their position as "id"; nested ones may not.
template <class T>
constexpr bool kHasId = std::is_same_v<T, GameFish> || std::is_same_v<T, GameItemRod> ||
    std::is_same_v<T, GameItemReel> || std::is_same_v<T, GameItemLines> || std::is_same_v<T, GameItemHook> ||
    std::is_same_v<T, GameItemFloat> || std::is_same_v<T, GameItemBaits> || std::is_same_v<T, GameItemBoats> ||
    std::is_same_v<T, GameItemSonars> || std::is_same_v<T, GameItemGroundbaits> ||
    std::is_same_v<T, GameItemNets> || std::is_same_v<T, GameItemCatapult> || std::is_same_v<T, GameQuest>;
// The two types added here are records without a position id. An "id" key in them is not looked
// up, so Finish rejects it as unknown.
template <class T>
constexpr bool kIsRecord = kHasId<T> || std::is_same_v<T, QuestsLocation> || std::is_same_v<T, QuestsTargets>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Reads a value of any supported type by choosing a branch at compile time. Vectors recurse into
// their elements, records go through a Reader, and the rest goes to ReadValue. The index is the
// element's position in its array and matters only for types with an id.
template <class T>
void ReadAny(const json& j, const std::string& path, T& out, size_t index = 0) {
    if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Fail(path, "expected an array, " + Found(j));
        // Elements start default-constructed, which is where the defaults of left-out optional
        // keys come from. The target vector is replaced only once every element has been read.
        T items(j.size());
        for (size_t i = 0; i < j.size(); ++i) ReadAny(j[i], path + "[" + std::to_string(i) + "]", items[i], i);
        out = std::move(items);
    } else if constexpr (kIsRecord<T>) {
        Reader r(j, path);
        if constexpr (kHasId<T>) r.Id(index);
        Fields(r, out);
        // Runs last, since it compares the object's keys with those that Id and Fields looked up.
        r.Finish();
    } else {
        ReadValue(j, path, out);
    }
}

template <class T>
void Reader::Read(const json& v, const std::string& path, T& out) {
    // No index is passed, so it stays 0. Records inside arrays still get their real position from
    // the loop in ReadAny.
    ReadAny(v, path, out);
}

// The fields every equipment kind shares.
template <class T>
void ItemFields(Reader& r, T& x) {
    r.Required("Name", x.Name);
    r.Required("NameCh", x.NameCh);
    r.Optional("Icon", x.Icon);
    // Lines, groundbaits, nets and catapults have no Model member. For them this line vanishes,
    // and a "Model" key in their JSON fails as unknown.
    if constexpr (requires { x.Model; }) r.Optional("Model", x.Model);
    r.Optional("ShopModel", x.ShopModel);
    r.Required("Description", x.Description);
    r.Required("DescriptionCh", x.DescriptionCh);
    r.Required("Price", x.Price);
    // The default depends on the kind: 150 for lines, 3 for hooks, 20 for groundbaits and 1 for
    // the others.
    r.Optional("Amount", x.Amount);
    r.Optional("Language_key_name", x.Language_key_name);
    r.Optional("Language_key_desc", x.Language_key_desc);
    r.Optional("isDiscount", x.isDiscount);
}

// Does not use ItemFields, because a fish has no Price, Amount or isDiscount; those keys would be
// rejected here.
void Fields(Reader& r, GameFish& x) {
    r.Required("Name", x.Name);
    r.Required("NameCh", x.NameCh);
    r.Optional("Icon", x.Icon);
    r.Optional("Model", x.Model);
    r.Optional("ShopModel", x.ShopModel);
    r.Required("Weight", x.Weight);
    r.Optional("Reccord", x.Reccord);
    r.Optional("KgSellValue", x.KgSellValue);
    r.Required("Description", x.Description);
    r.Required("DescriptionCh", x.DescriptionCh);
    r.Optional("Language_key_name", x.Language_key_name);
    r.Optional("Language_key_desc", x.Language_key_desc);
}

void Fields(Reader& r, GameItemRod& x) {
    ItemFields(r, x);
    r.Optional("range_cast", x.range_cast);
    // Required because the struct's default of 0 would fail the later check for a value above 0.
    // The sonar's and catapult's Range and the net's Volume are required on the same ground.
    r.Required("Tenson", x.Tenson);
}

void Fields(Reader& r, GameItemReel& x) {
    ItemFields(r, x);
}

void Fields(Reader& r, GameItemLines& x) {
    ItemFields(r, x);
    r.Optional("Material_line", x.Material_line);
    // Optional here, unlike for rods, because the default of 0.1 passes validation.
    r.Optional("Tenson", x.Tenson);
    r.Optional("Lenght", x.Lenght);
}

void Fields(Reader& r, GameItemHook& x) {
    ItemFields(r, x);
    r.Optional("size", x.size);
}

void Fields(Reader& r, GameItemFloat& x) {
    ItemFields(r, x);
}

void Fields(Reader& r, GameItemBaits& x) {
    ItemFields(r, x);
    // Required although the field has a default: a lure whose key was left out would otherwise
    // load silently as a float bait.
    r.Required("isSpinningMethod", x.isSpinningMethod);
    r.Optional("weight_factor", x.weight_factor);
    r.Required("fishIdBaits", x.fishIdBaits);
}

void Fields(Reader& r, GameItemBoats& x) {
    ItemFields(r, x);
}

void Fields(Reader& r, GameItemSonars& x) {
    ItemFields(r, x);
    r.Required("Range", x.Range);
}

void Fields(Reader& r, GameItemGroundbaits& x) {
    ItemFields(r, x);
    r.Optional("fishIdGroundbaits", x.fishIdGroundbaits);
    r.Optional("fishWeightFactor", x.fishWeightFactor);
    r.Optional("timeLifie", x.timeLifie);
    r.Required("color_groundbait", x.color_groundbait);
}

void Fields(Reader& r, GameItemNets& x) {
    ItemFields(r, x);
    r.Required("Volume", x.Volume);
}

void Fields(Reader& r, GameItemCatapult& x) {
    ItemFields(r, x);
    r.Required("Range", x.Range);
}

void Fields(Reader& r, GameQuest& x) {
    r.Required("CountryName", x.CountryName);
    // This one call reads the whole nested tree, as ReadAny recurses from locations into their
    // targets.
    r.Required("questLocations", x.questLocations);
    r.Optional("Language_key_name", x.Language_key_name);
    r.Optional("country_zoom", x.country_zoom);
    r.Optional("camera_zoom", x.camera_zoom);
    r.Optional("camera_rotation", x.camera_rotation);
}

void Fields(Reader& r, QuestsLocation& x) {
    r.Required("locationID", x.locationID);
    r.Optional("LocationImage", x.LocationImage);
    r.Required("Namelocation", x.Namelocation);
    r.Required("SceneName", x.SceneName);
    r.Optional("Language_key_desc", x.Language_key_desc);
    r.Required("Targets", x.Targets);
}

void Fields(Reader& r, QuestsTargets& x) {
    // All keys are optional, so an empty object reads without error. CheckTarget then rejects it,
    // because every condition is still -1.
    r.Optional("FishIdTarget", x.FishIdTarget);
    r.Optional("FishWeightTarget", x.FishWeightTarget);
    r.Optional("FishTotalWeightTarget", x.FishTotalWeightTarget);
    r.Optional("FishTotalTarget", x.FishTotalTarget);
    r.Optional("TimeTarget", x.TimeTarget);
}

void ReadCatalogue(const json& root, Catalogue& c) {
    // The empty path makes messages start directly with the top-level key.
    Reader r(root, "");
    r.Optional("CoinsIcon", c.CoinsIcon);
    // May be left out as far as reading goes, but ValidateCatalogue then reports that fewer than
    // three sounds are present.
    r.Optional("gameSounds", c.gameSounds);
    r.Required("game_fish", c.game_fish);
    r.Required("game_rods", c.game_rods);
    r.Required("game_reels", c.game_reels);
    r.Required("game_lines", c.game_lines);
    r.Required("game_hooks", c.game_hooks);
    r.Required("game_floats", c.game_floats);
    r.Required("game_baits", c.game_baits);
    // The key must be there even when the list is empty: boats, sonars, groundbaits and catapults
    // may be given as [], since validation demands no entry of them.
    r.Required("game_boats", c.game_boats);
    r.Required("game_sonars", c.game_sonars);
    r.Required("game_groundbaits", c.game_groundbaits);
    r.Required("game_nets", c.game_nets);
    r.Required("game_catapult", c.game_catapult);
    r.Required("game_quest", c.game_quest);
    r.Required("LicencesPrize", c.LicencesPrize);
    r.Finish();
}

// ---- Validation ----

std::string Num(float v) {
    // Stream output drops trailing zeros, so 0.1 reads as 0.1 in a message where std::to_string
    // would give 0.100000.
    std::ostringstream s;
    s << v;
    return s.str();
}

class Checker {
public:
    explicit Checker(const Catalogue& c) : c_(c) {}

    // Collects the message instead of throwing, so one run can report every broken rule and
    // checking goes on after the first.
    void Add(const std::string& entry, const std::string& rule) {
        lines_.push_back("catalogue: " + entry + ": " + rule);
    }

    // Gives for example game_rods[2] "Name", or just game_rods[2] when the name is empty, which is
    // itself reported by Names.
    static std::string Entry(const char* array, size_t index, const std::string& name) {
        std::string e = std::string(array) + "[" + std::to_string(index) + "]";
        return name.empty() ? e : e + " \"" + name + "\"";
    }

    // Callers rely on this test before using an id as an index into game_fish. The sign is checked
    // first, so the cast sees no negative number.
    bool IsFish(int id) const { return id >= 0 && static_cast<size_t>(id) < c_.game_fish.size(); }
    std::string NotAFish(const std::string& field, int id) const {
        return field + " = " + std::to_string(id) + " is not a fish id (there are " +
            std::to_string(c_.game_fish.size()) + ")";
    }

    void Starter(const char* array, size_t count, const char* what) {
        if (count == 0) Add(array, std::string("is empty, but the starter ") + what + " (id 0) must exist");
    }

    template <class T>
    void Names(const std::string& entry, const T& x) {
        if (x.Name.empty()) Add(entry, "Name is empty");
        if (x.NameCh.empty()) Add(entry, "NameCh is empty");
        if (x.Description.empty()) Add(entry, "Description is empty");
        if (x.DescriptionCh.empty()) Add(entry, "DescriptionCh is empty");
    }

    // Shared checks of one equipment kind, then `extra` for the kind's own fields.
    template <class T, class Extra>
    void Items(const char* array, const std::vector<T>& items, Extra&& extra) {
        for (size_t i = 0; i < items.size(); ++i) {
            const T& x = items[i];
            std::string entry = Entry(array, i, x.Name);
            Names(entry, x);
            if (x.Price < 0) Add(entry, "Price = " + std::to_string(x.Price) + " is negative");
            if (x.Amount < 1) Add(entry, "Amount = " + std::to_string(x.Amount) + " must be at least 1");
            // The kind's own checks get the same entry label, so their messages line up with the
            // shared ones.
            extra(entry, x);
        }
    }

    void Positive(const std::string& entry, const char* field, float v) {
        // Written as a negated comparison so that NaN fails too; v <= 0 would let it through.
        if (!(v > 0)) Add(entry, std::string(field) + " = " + Num(v) + " must be above 0");
    }

    // Joins the messages with line breaks and returns true only when there are none. The error
    // text is cleared even on success, so no older message remains in it.
    bool Finish(std::string& error) const {
        error.clear();
        for (const auto& line : lines_) error += (error.empty() ? "" : "\n") + line;
        return lines_.empty();
    }

private:
    const Catalogue& c_;
    std::vector<std::string> lines_;
};

void CheckFish(Checker& k, const Catalogue& c) {
    if (c.game_fish.empty()) k.Add("game_fish", "is empty");
    for (size_t i = 0; i < c.game_fish.size(); ++i) {
        const GameFish& f = c.game_fish[i];
        std::string entry = Checker::Entry("game_fish", i, f.Name);
        k.Names(entry, f);
        // Equal ends are allowed, so [2, 2] passes, while [0, 5] and [5, 3] fail.
        if (!(f.Weight.x > 0) || !(f.Weight.x <= f.Weight.y))
            k.Add(entry, "Weight = [" + Num(f.Weight.x) + ", " + Num(f.Weight.y) + "] must satisfy 0 < min <= max");
        if (f.KgSellValue < 0) k.Add(entry, "KgSellValue = " + Num(f.KgSellValue) + " is negative");
    }
}

void CheckItems(Checker& k, const Catalogue& c) {
    // Only these seven kinds must have an entry with id 0; the remaining four may be empty.
    k.Starter("game_rods", c.game_rods.size(), "rod");
    k.Starter("game_reels", c.game_reels.size(), "reel");
    k.Starter("game_lines", c.game_lines.size(), "line");
    k.Starter("game_hooks", c.game_hooks.size(), "hook");
    k.Starter("game_floats", c.game_floats.size(), "float");
    k.Starter("game_baits", c.game_baits.size(), "bait");
    k.Starter("game_nets", c.game_nets.size(), "keep net");

    k.Items("game_rods", c.game_rods, [&](const std::string& e, const GameItemRod& x) {
        k.Positive(e, "Tenson", x.Tenson);
        k.Positive(e, "range_cast", x.range_cast);
    });
    // Reels have no fields of their own to check, so the callback is empty and only the shared
    // rules apply. Floats and boats do the same.
    k.Items("game_reels", c.game_reels, [](const std::string&, const GameItemReel&) {});
    k.Items("game_lines", c.game_lines, [&](const std::string& e, const GameItemLines& x) {
        k.Positive(e, "Tenson", x.Tenson);
    });
    k.Items("game_hooks", c.game_hooks, [&](const std::string& e, const GameItemHook& x) {
        if (x.size < 1) k.Add(e, "size = " + std::to_string(x.size) + " must be at least 1");
    });
    k.Items("game_floats", c.game_floats, [](const std::string&, const GameItemFloat&) {});
    k.Items("game_baits", c.game_baits, [&](const std::string& e, const GameItemBaits& x) {
        if (!(x.weight_factor >= 1)) k.Add(e, "weight_factor = " + Num(x.weight_factor) + " must be at least 1");
        if (x.fishIdBaits.empty()) k.Add(e, "fishIdBaits is empty, so no fish takes this bait");
        for (size_t j = 0; j < x.fishIdBaits.size(); ++j)
            if (!k.IsFish(x.fishIdBaits[j].id))
                k.Add(e, k.NotAFish("fishIdBaits[" + std::to_string(j) + "]", x.fishIdBaits[j].id));
    });
    k.Items("game_boats", c.game_boats, [](const std::string&, const GameItemBoats&) {});
    k.Items("game_sonars", c.game_sonars, [&](const std::string& e, const GameItemSonars& x) {
        k.Positive(e, "Range", x.Range);
    });
    k.Items("game_groundbaits", c.game_groundbaits, [&](const std::string& e, const GameItemGroundbaits& x) {
        // -1 means any species and has to be let through before the id test, which would reject
        // it.
        if (x.fishIdGroundbaits != -1 && !k.IsFish(x.fishIdGroundbaits))
            k.Add(e, k.NotAFish("fishIdGroundbaits", x.fishIdGroundbaits));
        k.Positive(e, "fishWeightFactor", x.fishWeightFactor);
        k.Positive(e, "timeLifie", x.timeLifie);
    });
    k.Items("game_nets", c.game_nets, [&](const std::string& e, const GameItemNets& x) {
        k.Positive(e, "Volume", x.Volume);
    });
    k.Items("game_catapult", c.game_catapult, [&](const std::string& e, const GameItemCatapult& x) {
        k.Positive(e, "Range", x.Range);
    });
    if (c.game_catapult.size() > kCatapultCups)
        k.Add("game_catapult", "has " + std::to_string(c.game_catapult.size()) + " entries; the throw rig holds " +
            std::to_string(kCatapultCups));
}

void CheckTarget(Checker& k, const Catalogue& c, const std::string& entry, const QuestsTargets& t) {
    if (t.FishIdTarget != -1 && !k.IsFish(t.FishIdTarget)) k.Add(entry, k.NotAFish("FishIdTarget", t.FishIdTarget));
    // Counting treats any value <= 0 as absent but the target texts only -1, so absent must be -1.
    auto presentOrMinusOne = [&](const char* field, float v) {
        // Accepts -1 and anything above 0; 0 and -2 are both reported.
        if (v != -1 && !(v > 0)) k.Add(entry, std::string(field) + " = " + Num(v) + " must be above 0, or -1 when absent");
    };
    presentOrMinusOne("FishWeightTarget", t.FishWeightTarget);
    presentOrMinusOne("FishTotalWeightTarget", t.FishTotalWeightTarget);
    presentOrMinusOne("FishTotalTarget", static_cast<float>(t.FishTotalTarget));
    // Naming a species is not a requirement by itself: FishIdTarget = 4 with the other three
    // conditions at -1 is reported here.
    if (t.FishWeightTarget <= 0 && t.FishTotalWeightTarget <= 0 && t.FishTotalTarget <= 0)
        k.Add(entry, "has no requirement, so it can only time out");
    if (t.TimeTarget < 1) k.Add(entry, "TimeTarget = " + std::to_string(t.TimeTarget) + " must be at least 1 minute");

    // Continues only for -1 or a real fish id, which keeps the indexing below in range. A bad id
    // was already reported above, so nothing more is said about its weight.
    if (t.FishWeightTarget > 0 && (t.FishIdTarget == -1 || k.IsFish(t.FishIdTarget))) {
        float heaviest = 0;
        std::string who = "any fish";
        if (t.FishIdTarget >= 0) {
            heaviest = c.game_fish[static_cast<size_t>(t.FishIdTarget)].Weight.y;
            who = c.game_fish[static_cast<size_t>(t.FishIdTarget)].Name;
        } else {
            // Without a species the limit is the heaviest fish of all. If two fish grow to 3 and 8
            // kg, a target of 8 passes and 9 fails; a target tied to the first fish already fails
            // above 3.
            for (const auto& f : c.game_fish) heaviest = std::max(heaviest, f.Weight.y);
        }
        if (t.FishWeightTarget > heaviest)
            k.Add(entry, "FishWeightTarget = " + Num(t.FishWeightTarget) + " kg is heavier than " + who +
                " grows (" + Num(heaviest) + " kg)");
    }
}

void CheckQuests(Checker& k, const Catalogue& c) {
    if (c.game_quest.empty()) k.Add("game_quest", "is empty, but the quest map opens country 0");
    // Shared by all countries, so a location id may appear once in the whole catalogue. With 12
    // ids and two locations per country, at most six countries can pass.
    std::set<int> seen;
    for (size_t q = 0; q < c.game_quest.size(); ++q) {
        const GameQuest& country = c.game_quest[q];
        std::string entry = Checker::Entry("game_quest", q, country.CountryName);
        if (country.CountryName.empty()) k.Add(entry, "CountryName is empty");
        if (!(country.country_zoom > 0 && country.country_zoom <= 1))
            k.Add(entry, "country_zoom = " + Num(country.country_zoom) + " must be in (0, 1]");
        if (!(country.camera_zoom > 0 && country.camera_zoom < 180))
            k.Add(entry, "camera_zoom = " + Num(country.camera_zoom) + " must be a field of view in (0, 180) degrees");
        // A wrong count is reported, but the loop below still checks the locations that are there.
        if (country.questLocations.size() != kLocationsPerCountry)
            k.Add(entry, "has " + std::to_string(country.questLocations.size()) + " questLocations; every country has " +
                std::to_string(kLocationsPerCountry));

        for (size_t l = 0; l < country.questLocations.size(); ++l) {
            const QuestsLocation& loc = country.questLocations[l];
            std::string at = entry + ": questLocations[" + std::to_string(l) + "]";
            std::string id = "locationID = " + std::to_string(loc.locationID);
            // The range test comes first so that only valid ids enter the set and the cast in the
            // price check gets no negative value.
            if (loc.locationID < 0 || loc.locationID >= kLicenceSlots) {
                k.Add(at, id + " is outside 0.." + std::to_string(kLicenceSlots - 1) + " (the licence list holds " +
                    std::to_string(kLicenceSlots) + ")");
            } else {
                // insert reports false in second when the id is already present, so the later of
                // two locations sharing an id gets the message.
                if (!seen.insert(loc.locationID).second) k.Add(at, id + " is used by another location");
                // The id is the index of the price, so location 5 needs at least six entries in
                // LicencesPrize.
                if (static_cast<size_t>(loc.locationID) >= c.LicencesPrize.size())
                    k.Add(at, id + " has no price in LicencesPrize (it has " + std::to_string(c.LicencesPrize.size()) +
                        " entries)");
            }
            if (loc.Namelocation.empty()) k.Add(at, "Namelocation is empty");
            if (loc.SceneName.empty()) k.Add(at, "SceneName is empty");
            if (loc.Targets.size() != kTargetsPerLocation)
                k.Add(at, "has " + std::to_string(loc.Targets.size()) + " Targets; every location has " +
                    std::to_string(kTargetsPerLocation));
            for (size_t t = 0; t < loc.Targets.size(); ++t)
                CheckTarget(k, c, at + ".Targets[" + std::to_string(t) + "]", loc.Targets[t]);
        }
    }
    // The emptiness tests must come before the indexing. Empty lists were already reported above,
    // so they are passed over here.
    if (!c.game_quest.empty() && !c.game_quest[0].questLocations.empty() &&
        c.game_quest[0].questLocations[0].locationID != 0)
        k.Add(Checker::Entry("game_quest", 0, c.game_quest[0].CountryName) + ": questLocations[0]",
              "locationID = " + std::to_string(c.game_quest[0].questLocations[0].locationID) +
                  ", but the first quest location must be location 0, the one licensed from the start");

    if (c.LicencesPrize.size() > static_cast<size_t>(kLicenceSlots))
        k.Add("LicencesPrize", "has " + std::to_string(c.LicencesPrize.size()) + " entries; the licence list holds " +
            std::to_string(kLicenceSlots));
    // A price of 0 is accepted; only negative ones are reported.
    for (size_t i = 0; i < c.LicencesPrize.size(); ++i)
        if (c.LicencesPrize[i] < 0)
            k.Add("LicencesPrize[" + std::to_string(i) + "]", std::to_string(c.LicencesPrize[i]) + " is negative");
}

}  // namespace

bool ValidateCatalogue(const Catalogue& catalogue, std::string& error) {
    Checker k(catalogue);
    if (catalogue.gameSounds.size() < kGameSounds)
        k.Add("gameSounds", "has " + std::to_string(catalogue.gameSounds.size()) +
            " entries; coins received, boat hit and coins spent need 3");
    // The three checks do not depend on each other's success, as fish are indexed only after an id
    // test. Their order just sets the order of the messages.
    CheckFish(k, catalogue);
    CheckItems(k, catalogue);
    CheckQuests(k, catalogue);
    return k.Finish(error);
}

bool ParseCatalogue(std::string_view jsonText, Catalogue& out, std::string& error) {
    // Everything is read into a local catalogue, so a failure halfway leaves the caller's one
    // unchanged.
    Catalogue parsed;
    try {
        ReadCatalogue(json::parse(jsonText), parsed);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        auto pos = what.find("] ");  // drop the library's "[json.exception.parse_error.101] "
        // The npos case needs its own branch: npos + 2 wraps around to 1, and substr would cut off
        // the first character.
        error = "catalogue: not valid JSON: " + (pos == std::string::npos ? what : what.substr(pos + 2));
        return false;
    } catch (const ParseError& e) {
        error = e.message;
        return false;
    }
    // Rules are checked only on a completely read catalogue, so a wrong type or missing key has to
    // be corrected before any rule messages appear.
    if (!ValidateCatalogue(parsed, error)) return false;
    out = std::move(parsed);
    return true;
}

bool LoadCatalogue(const std::filesystem::path& file, Catalogue& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty file passes this step and reaches the parser as empty text, which is then reported
    // as invalid JSON.
    if (in) text << in.rdbuf();
    if (!in) {
        error = "catalogue: cannot read " + file.string();
    } else if (ParseCatalogue(text.str(), out, error)) {
        return true;
    }
    // Both failures end up here, an unreadable file and a rejected catalogue. The text is logged
    // along with the file name and also stays in error for the caller.
    tl::Debug::LogError("Could not load the catalogue from " + file.string() + ":\n" + error);
    return false;
}
