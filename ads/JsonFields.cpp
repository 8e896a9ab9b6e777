/*
 * Typed readers over a parsed JSON object, made to be chained with &&. Each returns false only for
 * a value it refuses, after writing the reason to the error text, and leaves the output as it was
 * in that case. ParseObject supplies the object they work on.
 */
#include "ads/JsonFields.h"

#include <cmath>
#include <limits>

namespace adjson {

namespace {
// Folds "absent" and "null" into one null result, which the readers treat as "keep the default".
const json* Find(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}
// Returns false so that a reader can report and leave in one statement.
bool Fail(std::string& error, const char* key, const char* expected) {
    error = std::string("\"") + key + "\" is not " + expected;
    return false;
}
}  // namespace

bool ReadBool(const json& object, const char* key, bool& out, std::string& error) {
    const json* v = Find(object, key);
    // An absent key is a success; the output keeps whatever the caller put there.
    if (!v) return true;
    if (!v->is_boolean()) return Fail(error, key, "true or false");
    out = v->get<bool>();
    return true;
}

bool ReadInt(const json& object, const char* key, int& out, std::string& error) {
    const json* v = Find(object, key);
    if (!v) return true;
    // Both limits of a 32-bit int are exact in a double, so the float comparison below has no
    // rounding error.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Tested first because the library's is_number_integer is also true for unsigned values, and a
    // huge one read as int64_t would turn negative and could slip past the range check.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return Fail(error, key, "a 32-bit whole number");
        out = static_cast<int>(u);
    } else if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i < static_cast<int64_t>(lo) || i > static_cast<int64_t>(hi)) return Fail(error, key, "a 32-bit whole number");
        out = static_cast<int>(i);
    } else if (v->is_number_float()) {
        double d = v->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) return Fail(error, key, "a 32-bit whole number");
        // The fraction is cut towards zero: 3.9 gives 3 and -3.9 gives -3. The range check comes
        // first because converting an out-of-range double to int is undefined.
        out = static_cast<int>(d);
    } else {
        return Fail(error, key, "a number");
    }
    return true;
}

bool ReadString(const json& object, const char* key, std::string& out, std::string& error) {
    const json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_string()) return Fail(error, key, "a text");
    out = v->get<std::string>();
    return true;
}

bool ReadStringList(const json& object, const char* key, std::vector<std::string>& out, std::string& error) {
    const json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_array()) return Fail(error, key, "a list of texts");
    // Collected aside, so a wrong entry halfway through leaves the caller's list untouched.
    std::vector<std::string> list;
    for (const auto& e : *v) {
        if (!e.is_string()) return Fail(error, key, "a list of texts");
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
}

bool ParseObject(std::string_view text, json& out, std::string& error) {
    try {
        json doc = json::parse(text);
        // Text such as [1] or 5 is valid JSON but is refused, since the field readers look keys up
        // in an object.
        if (!doc.is_object()) {
            error = "the message is not a JSON object";
            return false;
        }
        out = std::move(doc);
        return true;
    } catch (const json::exception& e) {
        error = std::string("the message is not valid JSON (") + e.what() + ")";
        return false;
    }
}

}  // namespace adjson
