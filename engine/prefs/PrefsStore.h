#pragma once
// A key/value preferences store: integer, float and string values under case-sensitive keys.
// Every Set/Delete is committed to the database file before it returns (there is no batching); reads come
// from memory.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tl {

enum class PrefType { Int = 0, Float = 1, String = 2 };  // numbers are stored on disk

using PrefValue = std::variant<int, float, std::string>;  // index matches PrefType

const char* PrefTypeName(PrefType type);
inline PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return TypeOf(value); }
};

class PrefsStore {
public:
    using Entry = PrefEntry;

    virtual ~PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key stored with another type reads as the default (and logs a warning).
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string def = "") const;
    void SetInt(std::string_view key, int value) { Set(key, PrefValue(value)); }
    void SetFloat(std::string_view key, float value) { Set(key, PrefValue(value)); }
    void SetString(std::string_view key, std::string_view value) { Set(key, PrefValue(std::string(value))); }

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Flush();                    // syncs every write so far to the device (they are committed already)
    std::vector<Entry> All() const;  // sorted by key

    std::string_view Name() const { return name_; }  // "plain" or "secure", for log lines

protected:
    explicit PrefsStore(std::string name) : name_(std::move(name)) {}

    // Persist one change; return false (after logging) when the database refused it.
    virtual bool Persist(std::string_view key, const PrefValue& value) = 0;
    virtual bool Erase(std::string_view key) = 0;
    virtual bool EraseAll() = 0;
    virtual void DoFlush() {}

    // Filled by the owner when the store is opened; mirrors what is on disk.
    std::map<std::string, PrefValue, std::less<>> cache_;

private:
    void Set(std::string_view key, PrefValue value);
    const PrefValue* Find(std::string_view key, PrefType wanted) const;

    std::string name_;
};

}  // namespace tl
