/*
 * Keeps unencrypted preferences in the \"plain\" table and mirrors them in memory. Load prepares
 * the statements and fills the cache; it must succeed before Persist, Erase or EraseAll run,
 * because they reuse those statements. A row holds a type number beside its value, and both are
 * checked on reading.
 */
#include "engine/prefs/PlainStore.h"

#include <sqlite3.h>

#include <limits>

#include "engine/core/Log.h"

namespace tl::prefs {

namespace {
// A row edited by hand may not hold what its type says; such a row reads as absent.
bool ReadRow(sqlite3_stmt* s, PrefValue& out) {
    int type = sqlite3_column_int(s, 1);
    int storage = sqlite3_column_type(s, 2);
    switch (type) {
        case static_cast<int>(PrefType::Int): {
            if (storage != SQLITE_INTEGER) return false;
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // The database holds 64-bit integers, so 3000000000, for instance, is rejected here
            // and not wrapped into a negative int.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            out = static_cast<int>(v);
            return true;
        }
        case static_cast<int>(PrefType::Float):
            // A whole number typed by hand, such as 2, is stored as an integer and still makes a
            // good float.
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
            out = static_cast<float>(sqlite3_column_double(s, 2));
            return true;
        case static_cast<int>(PrefType::String): {
            if (storage != SQLITE_TEXT) return false;
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            // Built with the byte count, so text containing a zero byte is not cut short.
            out = std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            return true;
        }
        default: return false;
    }
}
}  // namespace

bool PlainStore::Load() {
    upsert_ = db_.Prepare(
        "INSERT INTO plain(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    delete_ = db_.Prepare("DELETE FROM plain WHERE key = ?1");
    deleteAll_ = db_.Prepare("DELETE FROM plain");
    Statement select = db_.Prepare("SELECT key, type, value FROM plain");
    if (!upsert_ || !delete_ || !deleteAll_ || !select) return false;

    // Cleared only once the statements are ready, so a failed prepare leaves the cache as it was.
    cache_.clear();
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
        PrefValue value;
        if (ReadRow(select.get(), value)) {
            cache_.emplace(std::move(key), std::move(value));
        } else {
            // Only the cache skips the row. It stays in the table until something overwrites or
            // deletes it.
            Debug::LogError("prefs: plain value \"" + key + "\" is not a valid value of its type; reads as absent");
        }
    }
    // The loop also ends on an error, and only SQLITE_DONE proves that the last row was reached.
    if (rc != SQLITE_DONE) {
        Debug::LogError("prefs: cannot read the plain store: " + db_.Error());
        return false;
    }
    return true;
}

bool PlainStore::Persist(std::string_view key, const PrefValue& value) {
    upsert_.BindText(1, key);
    // This number is what ReadRow compares with the storage class, so changing the PrefType values
    // would misread existing files.
    upsert_.BindInt(2, static_cast<int>(TypeOf(value)));
    switch (TypeOf(value)) {
        case PrefType::Int: upsert_.BindInt(3, std::get<int>(value)); break;
        case PrefType::Float: upsert_.BindDouble(3, std::get<float>(value)); break;
        // The text is bound from the caller's value, which lives until the statement has run
        // below.
        case PrefType::String: upsert_.BindText(3, std::get<std::string>(value)); break;
    }
    if (RunToDone(upsert_)) return true;
    Debug::LogError("prefs: cannot write plain key \"" + std::string(key) + "\": " + db_.Error());
    return false;
}

bool PlainStore::Erase(std::string_view key) {
    delete_.BindText(1, key);
    if (RunToDone(delete_)) return true;
    Debug::LogError("prefs: cannot delete plain key \"" + std::string(key) + "\": " + db_.Error());
    return false;
}

bool PlainStore::EraseAll() {
    if (RunToDone(deleteAll_)) return true;
    Debug::LogError("prefs: cannot clear the plain store: " + db_.Error());
    return false;
}

}  // namespace tl::prefs
