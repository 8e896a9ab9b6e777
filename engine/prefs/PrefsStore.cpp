/*
 * Serves reads from an in-memory map and sends changes through virtual hooks that a concrete store
 * implements. A change goes to the database first and reaches the map once the hook reports
 * success, so a refused write leaves both as they were. The typed getters share one lookup that
 * also checks the stored type.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"

namespace tl {

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "?";
}

// Null means absent or of another type, and the getters turn both into the default. The pointer
// aims into the map, so it must not be kept across a delete.
const PrefValue* PrefsStore::Find(std::string_view key, PrefType wanted) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    if (TypeOf(it->second) != wanted) {
        Debug::LogWarning("prefs: " + name_ + " key \"" + std::string(key) + "\" holds a value of type " +
                          PrefTypeName(TypeOf(it->second)) + ", read as " + PrefTypeName(wanted) +
                          "; using the default");
        return nullptr;
    }
    return &it->second;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    const PrefValue* v = Find(key, PrefType::Int);
    return v ? std::get<int>(*v) : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    const PrefValue* v = Find(key, PrefType::Float);
    return v ? std::get<float>(*v) : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string def) const {
    const PrefValue* v = Find(key, PrefType::String);
    return v ? std::get<std::string>(*v) : def;
}

bool PrefsStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

// The new value may have another type than the old one: SetFloat on an int key makes later GetInt
// calls return their default.
void PrefsStore::Set(std::string_view key, PrefValue value) {
    if (!Persist(key, value)) return;  // the cache keeps showing what the disk holds
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
}

void PrefsStore::DeleteKey(std::string_view key) {
    // On failure the entry stays in the map, since its row is still in the database.
    if (!Erase(key)) return;
    auto it = cache_.find(key);
    if (it != cache_.end()) cache_.erase(it);
}

void PrefsStore::DeleteAll() {
    if (EraseAll()) cache_.clear();
}

void PrefsStore::Flush() { DoFlush(); }

std::vector<PrefsStore::Entry> PrefsStore::All() const {
    std::vector<Entry> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_) out.push_back({key, value});
    return out;
}

}  // namespace tl
