/*
 * Reads locations from JSON and computes their lake outlines and ground heights. The readers first
 * check values one by one, then CheckLocation tests them against one another. A failure is thrown
 * as BadValue with the path of the key and becomes a returned message in ParseLocationDescription.
 * The height and distance functions depend on nothing but the description, and the final check
 * uses the same lake distance as the ground, so positions are judged by the wobbled shoreline.
 */
#include "scenes/fishing/LocationDescription.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using json = nlohmann::json;

// A data error with the path of the offending key; thrown inside the parser only.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw BadValue(path + ": " + what); }

// Reads the keys of one JSON object, rejecting keys nobody asked for (they are typos).
class Fields {
public:
    // Holds a reference to the JSON, which must outlive this object. If the check here throws, the
    // destructor does not run, so a value that is not an object is reported once.
    Fields(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) Fail(Name(), "expected an object");
    }
    // Leaving the scope is what triggers the unknown key check, so the reads of an object must be
    // done by then. Destructors are noexcept by default, and without noexcept(false) the throw
    // would end the program.
    ~Fields() noexcept(false) {
        // While another error is already unwinding the stack, a second throw would also end the
        // program, and keys not yet read would look unknown.
        if (std::uncaught_exceptions() > 0) return;
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end()) Fail(Sub(it.key()), "unknown key");
    }
    const json* Get(const std::string& key) {
        // The key is noted even when it is absent, and the null result tells the caller to keep
        // the default.
        seen_.push_back(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    const json& Need(const std::string& key) {
        const json* v = Get(key);
        if (!v) Fail(Sub(key), "missing");
        return *v;
    }
    // Joins paths for messages: "water" and "depth" give "water.depth", while the root's empty
    // path gives just the key.
    std::string Sub(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    std::string Name() const { return path_.empty() ? "location" : path_; }

private:
    const json& j_;
    std::string path_;
    std::vector<std::string> seen_;
};

float Number(const json& v, const std::string& path) {
    if (!v.is_number()) Fail(path, "expected a number");
    float f = v.get<float>();
    // JSON has no infinity, but a number such as 1e39 is too large for a float and is caught here.
    if (!std::isfinite(f)) Fail(path, "expected a finite number");
    return f;
}

int Integer(const json& v, const std::string& path, int lo, int hi) {
    if (!v.is_number_integer()) Fail(path, "expected a whole number");
    // Read as a wide integer and compared before narrowing, so a huge value cannot wrap into the
    // range. A number written as 5.0 counts as a fraction and is refused above.
    auto i = v.get<long long>();
    if (i < lo || i > hi) Fail(path, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(i);
}

// Both limits are themselves allowed.
float Ranged(const json& v, const std::string& path, float lo, float hi) {
    float f = Number(v, path);
    if (f < lo || f > hi) {
        std::ostringstream s;
        s << "expected a number from " << lo << " to " << hi;
        Fail(path, s.str());
    }
    return f;
}

// Returns exactly count finite numbers or throws, which is why callers index the result without
// checking its size.
std::vector<float> Numbers(const json& v, const std::string& path, size_t count, bool positive) {
    const std::string what = "expected " + std::to_string(count) + (positive ? " positive numbers" : " numbers");
    if (!v.is_array() || v.size() != count) Fail(path, what);
    std::vector<float> out;
    for (const auto& e : v) {
        if (!e.is_number() || !std::isfinite(e.get<float>()) || (positive && e.get<float>() <= 0)) Fail(path, what);
        out.push_back(e.get<float>());
    }
    return out;
}

tl::Vec2 Point(const json& v, const std::string& path, bool positive = false) {
    auto n = Numbers(v, path, 2, positive);
    return {n[0], n[1]};
}

const json& Array(const json& v, const std::string& path) {
    if (!v.is_array()) Fail(path, "expected a list");
    return v;
}

LocationFish ReadFish(const json& v, const std::string& path, int fishCount) {
    Fields f(v, path);
    LocationFish fish;
    // With 30 fish in the catalogue, 0 to 29 are accepted. A negative fishCount means the count is
    // unknown and leaves just a high ceiling.
    fish.fishID = Integer(f.Need("fishID"), f.Sub("fishID"), 0, fishCount >= 0 ? fishCount - 1 : 1 << 20);
    fish.weight = Point(f.Need("weight"), f.Sub("weight"));
    // x is the lightest and y the heaviest: [0.2, 3] passes, [3, 0.2] and [0, 0] fail.
    if (fish.weight.y <= 0 || fish.weight.x < 0 || fish.weight.x > fish.weight.y)
        Fail(f.Sub("weight"), "expected [lightest, heaviest] kilograms with 0 <= lightest <= heaviest and heaviest > 0");
    return fish;
}

std::vector<LocationFish> ReadFishList(const json& v, const std::string& path, int fishCount) {
    std::vector<LocationFish> out;
    const json& a = Array(v, path);
    // The index goes into the path, so a message can point at "normalFish[2].weight".
    for (size_t i = 0; i < a.size(); ++i) out.push_back(ReadFish(a[i], path + "[" + std::to_string(i) + "]", fishCount));
    return out;
}

// The keys here are optional, and one left out keeps the value that LocationDescription starts
// with.
void ReadTerrain(const json& v, LocationDescription& d) {
    Fields f(v, "terrain");
    if (const json* s = f.Get("size")) {
        auto n = Numbers(*s, f.Sub("size"), 3, true);
        d.terrainSize = {n[0], n[1], n[2]};
    }
    if (const json* s = f.Get("resolution")) d.terrainResolution = Integer(*s, f.Sub("resolution"), 17, 513);
    if (const json* s = f.Get("landHeight")) d.landHeight = Ranged(*s, f.Sub("landHeight"), 0.2f, 50);
    if (const json* s = f.Get("hillHeight")) d.hillHeight = Ranged(*s, f.Sub("hillHeight"), 0, 200);
    if (const json* s = f.Get("hillScale")) d.hillScale = Ranged(*s, f.Sub("hillScale"), 0.0001f, 1);
    if (const json* s = f.Get("seed")) d.seed = static_cast<uint32_t>(Integer(*s, f.Sub("seed"), 0, 1 << 30));
}

void ReadWater(const json& v, LocationDescription& d) {
    Fields f(v, "water");
    if (const json* s = f.Get("level")) d.waterLevel = Ranged(*s, f.Sub("level"), -1000, 1000);
    if (const json* s = f.Get("depth")) d.waterDepth = Ranged(*s, f.Sub("depth"), 0.5f, 100);
    const json& lakes = Array(f.Need("lakes"), f.Sub("lakes"));
    // An empty list is refused, so a parsed location has at least one lake.
    if (lakes.empty()) Fail(f.Sub("lakes"), "expected at least one lake");
    for (size_t i = 0; i < lakes.size(); ++i) {
        // Built anew for each lake, so its unknown keys are reported at the end of that pass of
        // the loop.
        Fields l(lakes[i], "water.lakes[" + std::to_string(i) + "]");
        LocationLake lake;
        lake.center = Point(l.Need("center"), l.Sub("center"));
        // The radii must be above zero because LakeDistance divides by them.
        lake.radii = Point(l.Need("radii"), l.Sub("radii"), true);
        if (const json* s = l.Get("rotation")) lake.rotation = Ranged(*s, l.Sub("rotation"), -360, 360);
        if (const json* s = l.Get("shoreWidth")) lake.shoreWidth = Ranged(*s, l.Sub("shoreWidth"), 0.5f, 200);
        // The limit of 0.5 keeps the edge factor in LakeDistance well above zero, at about 0.5 to
        // 1.5 for noise between 0 and 1.
        if (const json* s = l.Get("wobble")) lake.wobble = Ranged(*s, l.Sub("wobble"), 0, 0.5f);
        d.lakes.push_back(lake);
    }
}

// The scene name, water and angler are required and the rest is optional. Values are written into
// d as they are read, so after a throw d is half filled and must be dropped.
void ReadLocation(const json& root, LocationDescription& d, int fishCount) {
    Fields f(root, "");
    const json& scene = f.Need("scene");
    if (!scene.is_string() || scene.get<std::string>().empty()) Fail("scene", "expected the scene's name");
    d.scene = scene.get<std::string>();
    if (const json* v = f.Get("buildIndex")) d.buildIndex = Integer(*v, "buildIndex", -1, 10000);
    if (const json* v = f.Get("sceneId")) d.sceneId = Integer(*v, "sceneId", 0, 10000);
    if (const json* v = f.Get("title")) {
        if (!v->is_string()) Fail("title", "expected a text");
        d.title = v->get<std::string>();
    }
    if (const json* v = f.Get("terrain")) ReadTerrain(*v, d);
    ReadWater(f.Need("water"), d);
    {
        // The enclosing braces end this reader early, so a stray angler key is reported before the
        // snags are read.
        Fields a(f.Need("angler"), "angler");
        d.anglerPosition = Point(a.Need("position"), a.Sub("position"));
        d.anglerLookAt = Point(a.Need("lookAt"), a.Sub("lookAt"));
    }
    if (const json* v = f.Get("snags")) {
        const json& a = Array(*v, "snags");
        for (size_t i = 0; i < a.size(); ++i) {
            Fields s(a[i], "snags[" + std::to_string(i) + "]");
            LocationSnag snag;
            snag.position = Point(s.Need("position"), s.Sub("position"));
            if (const json* z = s.Get("size")) snag.size = Point(*z, s.Sub("size"), true);
            if (const json* k = s.Get("kind")) {
                // The type is tested first, so a number or list gets the same message as a
                // misspelt kind.
                if (!k->is_string() || (*k != "stump" && *k != "branches" && *k != "weed"))
                    Fail(s.Sub("kind"), "expected \"stump\", \"branches\" or \"weed\"");
                snag.kind = k->get<std::string>();
            }
            d.snags.push_back(snag);
        }
    }
    if (const json* v = f.Get("normalFish")) d.normalFish = ReadFishList(*v, "normalFish", fishCount);
    if (const json* v = f.Get("fishZones")) {
        const json& a = Array(*v, "fishZones");
        for (size_t i = 0; i < a.size(); ++i) {
            Fields z(a[i], "fishZones[" + std::to_string(i) + "]");
            LocationFishZone zone;
            zone.position = Point(z.Need("position"), z.Sub("position"));
            zone.radius = Ranged(z.Need("radius"), z.Sub("radius"), 0.5f, 500);
            zone.fish = ReadFishList(z.Need("fish"), z.Sub("fish"), fishCount);
            d.fishZones.push_back(zone);
        }
    }
    if (const json* v = f.Get("vegetation")) {
        Fields g(*v, "vegetation");
        if (const json* n = g.Get("trees")) d.trees = Integer(*n, g.Sub("trees"), 0, 5000);
        if (const json* n = g.Get("grass")) d.grass = Integer(*n, g.Sub("grass"), 0, 50000);
        if (const json* n = g.Get("reeds")) d.reeds = Integer(*n, g.Sub("reeds"), 0, 5000);
    }
    if (const json* v = f.Get("fogDensity")) d.fogDensity = Ranged(*v, "fogDensity", 0, 1);
}

// The checks that need the whole location.
void CheckLocation(const LocationDescription& d) {
    // The height must hold the lake bed, the land and the hills plus 1 to spare: depth 4, land 1.5
    // and hills 8 need 14.5.
    const float needed = d.waterDepth + 1.0f + d.landHeight + d.hillHeight;
    if (d.terrainSize.y < needed) {
        std::ostringstream s;
        s << "height " << d.terrainSize.y << " is too low for the water depth, land and hills (at least " << needed << ")";
        Fail("terrain.size", s.str());
    }
    const tl::Vec2 half{d.terrainSize.x * 0.5f, d.terrainSize.z * 0.5f};
    // Positions are measured from the middle of the terrain, and a point's y runs along the
    // terrain's z.
    auto inside = [&](tl::Vec2 p) { return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y; };
    if (!inside(d.anglerPosition)) Fail("angler.position", "outside the terrain");
    // A lake distance of 1 is the shoreline. The angler must be beyond it, while snags and fish
    // zones below must be within it.
    if (LocationLakeDistance(d, d.anglerPosition) <= 1.0f) Fail("angler.position", "stands in the water");
    // Two nearly equal points would give no dependable direction to face.
    if (tl::Vec2::Distance(d.anglerPosition, d.anglerLookAt) < 0.5f) Fail("angler.lookAt", "too close to the angler");
    for (size_t i = 0; i < d.snags.size(); ++i)
        if (LocationLakeDistance(d, d.snags[i].position) >= 1.0f)
            Fail("snags[" + std::to_string(i) + "].position", "not in the water");
    for (size_t i = 0; i < d.fishZones.size(); ++i)
        if (LocationLakeDistance(d, d.fishZones[i].position) >= 1.0f)
            Fail("fishZones[" + std::to_string(i) + "].position", "not in the water");
}

float Noise(const LocationDescription& d, float x, float y) {
    // The seed shifts the sampled area, so one seed gives the same noise every time. The remainder
    // keeps the shift below about 17300, where a float still resolves small steps; seeds 997 apart
    // therefore give the same landscape.
    const float s = static_cast<float>(d.seed % 997u);
    return tl::Mathf::PerlinNoise(x + s * 17.31f, y + s * 9.17f);
}

// Distance measure of one lake: 1 on its (wobbly) edge. `minRadius` gets the lake's smaller radius.
float LakeDistance(const LocationDescription& d, const LocationLake& lake, tl::Vec2 p, float& minRadius) {
    // Turns the point back by the lake's rotation and divides by the radii, which makes the
    // ellipse a unit circle. With radii 20 and 10 and no rotation, a point 10 along x from the
    // centre gives 0.5.
    const float a = -lake.rotation * tl::kDeg2Rad;
    const tl::Vec2 rel = p - lake.center;
    const tl::Vec2 q{rel.x * std::cos(a) - rel.y * std::sin(a), rel.x * std::sin(a) + rel.y * std::cos(a)};
    const tl::Vec2 n{q.x / lake.radii.x, q.y / lake.radii.y};
    const float r = n.magnitude();
    float edge = 1.0f;
    // The noise is sampled by direction alone, so the edge has one value per bearing and the
    // outline closes without a seam. Near the centre there is no direction to divide out, and the
    // edge stays 1.
    if (lake.wobble > 0 && r > 1e-4f) {
        const tl::Vec2 dir = n / r;
        // With wobble 0.2 and noise 0.75 the edge moves out to 1.1, and a point at r 1.1 then
        // measures exactly 1.
        edge += lake.wobble * (Noise(d, dir.x * 1.7f + 3.0f, dir.y * 1.7f + 5.0f) - 0.5f) * 2.0f;
    }
    minRadius = std::min(lake.radii.x, lake.radii.y);
    return r / edge;
}

}  // namespace

float LocationLakeDistance(const LocationDescription& location, tl::Vec2 point) {
    // The result is a ratio and not metres: below 1 is water, and the nearest lake in that sense
    // wins. Without lakes the large starting value comes back, which reads as dry land.
    float best = 1e9f;
    for (const auto& lake : location.lakes) {
        float minRadius = 0;
        best = std::min(best, LakeDistance(location, lake, point, minRadius));
    }
    return best;
}

float LocationGroundHeight(const LocationDescription& d, tl::Vec2 p) {
    float best = 1e9f, minRadius = 1, shore = 8;
    for (const auto& lake : d.lakes) {
        float mr = 0;
        float r = LakeDistance(d, lake, p, mr);
        // Takes the radius and shore width from the lake with the lowest ratio, since those two
        // scale the slopes below.
        if (r < best) {
            best = r;
            minRadius = mr;
            shore = lake.shoreWidth;
        }
    }
    // Brings the no-lake case down to a ratio that the land formula turns into about 999 metres
    // from shore.
    if (d.lakes.empty()) best = 1e3f;
    if (best < 1.0f) {
        const float inside = (1.0f - best) * minRadius;  // metres from the edge, roughly
        const float ripple = (Noise(d, p.x * 0.15f, p.y * 0.15f) - 0.5f) * 0.6f;
        // With best 0.8 and radius 10 the point is 2 m inside; a shore of 8 gives 1 - exp(-0.75),
        // about 53% of the depth. The ripple is scaled to nothing at the edge, so the bed meets
        // the water level there.
        return d.waterLevel - d.waterDepth * (1.0f - std::exp(-inside * 3.0f / shore)) + ripple * std::min(1.0f, inside / shore);
    }
    const float outside = std::min((best - 1.0f) * minRadius, 1e4f);
    // Multiplying two noises favours low ground with fewer high spots. Two middling values of 0.5
    // give 0.25, which the factor 2 below turns into half of hillHeight.
    const float hills = Noise(d, p.x * d.hillScale, p.y * d.hillScale) * Noise(d, p.x * d.hillScale * 2.3f + 7, p.y * d.hillScale * 2.3f + 1);
    // Holds the hills back from the shore: the weight is 0 at 12 m, 0.5 at 32 m and 1 at 52 m.
    const float far = tl::Mathf::SmoothStep(0.0f, 1.0f, (outside - 12.0f) / 40.0f);
    // The bank rises from the water level at the edge, where both added terms are zero, so land
    // and lake bed join without a step. At 3 m it has 63% of landHeight.
    return d.waterLevel + d.landHeight * (1.0f - std::exp(-outside / 3.0f)) + d.hillHeight * 2.0f * hills * far;
}

bool ParseLocationDescription(std::string_view jsonText, LocationDescription& out, std::string& error,
                              int fishCount) {
    // Filled separately and moved to out at the very end, so a failed parse leaves the caller's
    // description as it was.
    LocationDescription parsed;
    try {
        ReadLocation(json::parse(jsonText), parsed, fishCount);
        CheckLocation(parsed);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // The library's message opens with a bracketed error code, which is cut off here.
        auto pos = what.find("] ");
        error = "not valid JSON: " + (pos == std::string::npos ? what : what.substr(pos + 2));
        return false;
    } catch (const BadValue& e) {
        error = e.what();
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool LoadLocationDescription(const std::filesystem::path& file, LocationDescription& out, std::string& error,
                             int fishCount) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
    } else {
        std::stringstream text;
        text << in.rdbuf();
        // Success returns at once, so an unreadable file and a rejected one share the log line
        // below, and error keeps the message for the caller.
        if (ParseLocationDescription(text.str(), out, error, fishCount)) return true;
    }
    tl::Debug::LogError("Location " + file.string() + ": " + error);
    return false;
}

std::vector<LocationDescription> LoadLocationFolder(const std::filesystem::path& folder, int fishCount) {
    std::vector<LocationDescription> out;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives an empty loop instead of a throw,
    // and the reason is looked at afterwards.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        tl::Debug::LogError("Locations: cannot list " + folder.string() + ": " + ec.message());
        return out;
    }
    // Directory order is unspecified. Sorting fixes which of two files with the same scene counts
    // as the first and makes the result repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        LocationDescription d;
        std::string error;
        // The reason has already been logged, so one broken file does not keep the others from
        // loading.
        if (!LoadLocationDescription(file, d, error, fishCount)) continue;
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& o) { return o.scene == d.scene; });
        if (same != out.end()) {
            tl::Debug::LogError("Location " + file.string() + ": scene '" + d.scene + "' is described twice; kept the first");
            continue;
        }
        out.push_back(std::move(d));
    }
    return out;
}
