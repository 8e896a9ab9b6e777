/*
 * Keeps preferences encrypted and authenticated in a SQLite table, and sets aside rows that do not
 * verify instead of losing them. Load() decrypts the rows into the inherited cache and remembers
 * their raw form in known_. Each later change runs in one transaction: GuardRow() first checks the
 * row about to be replaced or deleted and copies it to quarantine if it fails, then the change is
 * made and committed. known_ is updated after the commit, so it describes what this store last
 * read or wrote. The tables must exist before Load(), and Load() must succeed before any write,
 * because it prepares the statements.
 */
#include "engine/prefs/SecureStore.h"

#include <sodium.h>
#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace tl::prefs {

namespace {

constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(SecretKey::kSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

// Separate contexts keep the two uses of the key apart: a sealed key check cannot pass as a value,
// nor a value as a key check. Changing either text makes existing blobs unreadable.
constexpr std::string_view kValueContext = "tl.prefs.value.1";
constexpr std::string_view kCheckContext = "tl.prefs.keycheck.1";
constexpr std::string_view kCheckText = "Tight Lines preferences key";

// Associated data: context, the value type, then the key name (last, so no two pairs give the same bytes).
Blob ValueAd(std::string_view key, int type) {
    Blob ad(kValueContext.begin(), kValueContext.end());
    // The type is cut to one byte here, so 256 gives the same bytes as 0; Decode() still switches
    // on the full number.
    ad.push_back(static_cast<unsigned char>(type));
    ad.insert(ad.end(), key.begin(), key.end());
    return ad;
}

// The result is nonce, ciphertext, tag. With a 24-byte nonce and a 16-byte tag, a 4-byte number
// takes 44 bytes and an empty string 40.
Blob Seal(const SecretKey& key, const Blob& ad, const unsigned char* msg, size_t size) {
    Blob out(kNonce + size + kTag);
    // A nonce must not repeat under one key; 24 random bytes make that negligible without a stored
    // counter. Sealing the same value twice therefore gives different blobs.
    randombytes_buf(out.data(), kNonce);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kNonce, &written, msg, size, ad.data(), ad.size(),
                                               nullptr, out.data(), key.bytes.data());
    out.resize(kNonce + written);
    return out;
}

bool Unseal(const SecretKey& key, const Blob& ad, const Blob& blob, Blob& msg) {
    // Without this check the unsigned subtraction below would wrap to a huge size for a short
    // blob.
    if (blob.size() < kNonce + kTag) return false;
    msg.resize(blob.size() - kNonce - kTag);
    unsigned long long size = 0;
    int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(msg.data(), &size, nullptr, blob.data() + kNonce,
                                                        blob.size() - kNonce, ad.data(), ad.size(), blob.data(),
                                                        key.bytes.data());
    return rc == 0;
}

// Writes the lowest byte first whatever the machine's byte order, so 258 becomes 2, 1, 0, 0.
void PutU32(Blob& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Reads four bytes unchecked, so the caller must have verified the size.
uint32_t GetU32(const Blob& in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[static_cast<size_t>(i)]) << (8 * i);
    return v;
}

Blob ColumnBlob(sqlite3_stmt* s, int col) {
    auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s, col));
    // The bytes are copied because SQLite's pointer is valid only until the statement steps or
    // resets. An empty or NULL column gives a null pointer and length 0, hence an empty Blob.
    return Blob(p, p + sqlite3_column_bytes(s, col));
}

std::string ColumnText(sqlite3_stmt* s, int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    // The explicit length keeps any zero bytes inside the text.
    return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, col)));
}

}  // namespace

SecretKey::~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }

void SecretKey::Generate() { crypto_aead_xchacha20poly1305_ietf_keygen(bytes.data()); }

// Seals a fixed text, so that a stored copy can later show whether a key is the one that made it,
// without touching any value.
Blob MakeKeyCheck(const SecretKey& key) {
    Blob ad(kCheckContext.begin(), kCheckContext.end());
    return Seal(key, ad, reinterpret_cast<const unsigned char*>(kCheckText.data()), kCheckText.size());
}

bool VerifyKeyCheck(const SecretKey& key, const Blob& blob) {
    Blob ad(kCheckContext.begin(), kCheckContext.end());
    Blob msg;
    return Unseal(key, ad, blob, msg) && std::string_view(reinterpret_cast<const char*>(msg.data()), msg.size()) == kCheckText;
}

// The type and key name are not in the message but in the associated data, so Decode() must be
// given the same pair. Floats are stored by bit pattern and come back exactly, including negative
// zero.
Blob SecureStore::Encode(std::string_view key, const PrefValue& value) const {
    Blob msg;
    switch (TypeOf(value)) {
        case PrefType::Int: PutU32(msg, static_cast<uint32_t>(std::get<int>(value))); break;
        case PrefType::Float: PutU32(msg, std::bit_cast<uint32_t>(std::get<float>(value))); break;
        case PrefType::String: {
            const std::string& s = std::get<std::string>(value);
            msg.assign(s.begin(), s.end());
            break;
        }
    }
    Blob sealed = Seal(key_, ValueAd(key, static_cast<int>(TypeOf(value))), msg.data(), msg.size());
    sodium_memzero(msg.data(), msg.size());
    return sealed;
}

// Fails if the blob was altered, moved to another key or relabelled with another type, since each
// changes what the tag covers. On failure `out` is left untouched.
bool SecureStore::Decode(std::string_view key, int type, const Blob& blob, PrefValue& out) const {
    Blob msg;
    if (!Unseal(key_, ValueAd(key, type), blob, msg)) return false;
    switch (type) {
        case static_cast<int>(PrefType::Int):
            if (msg.size() != 4) return false;
            out = static_cast<int>(GetU32(msg));
            return true;
        case static_cast<int>(PrefType::Float):
            if (msg.size() != 4) return false;
            out = std::bit_cast<float>(GetU32(msg));
            return true;
        case static_cast<int>(PrefType::String):
            out = std::string(msg.begin(), msg.end());
            return true;
        // Reached for a type such as 256, whose associated data matches that of type 0 and so can
        // pass Unseal().
        default: return false;
    }
}

bool SecureStore::Load() {
    upsert_ = db_.Prepare(
        "INSERT INTO secure(key, type, blob) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, blob = excluded.blob");
    delete_ = db_.Prepare("DELETE FROM secure WHERE key = ?1");
    deleteAll_ = db_.Prepare("DELETE FROM secure");
    selectOne_ = db_.Prepare("SELECT type, blob FROM secure WHERE key = ?1");
    selectAll_ = db_.Prepare("SELECT key, type, blob FROM secure");
    quarantine_ = db_.Prepare("INSERT INTO quarantine(key, type, blob, time, reason) VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!upsert_ || !delete_ || !deleteAll_ || !selectOne_ || !selectAll_ || !quarantine_) return false;

    cache_.clear();
    known_.clear();
    std::vector<std::string> bad;
    int rc;
    // Failing keys are only collected here; moving them at once would delete from the table while
    // this SELECT is still walking it.
    while ((rc = selectAll_.Step()) == SQLITE_ROW) {
        std::string key = ColumnText(selectAll_.get(), 0);
        int type = sqlite3_column_int(selectAll_.get(), 1);
        Blob blob = ColumnBlob(selectAll_.get(), 2);
        PrefValue value;
        if (Decode(key, type, blob, value)) {
            cache_.emplace(key, std::move(value));
            known_.emplace(std::move(key), OnDisk{type, std::move(blob)});
        } else {
            bad.push_back(std::move(key));
        }
    }
    selectAll_.Reset();
    if (rc != SQLITE_DONE) {
        Debug::LogError("prefs: cannot read the secure store: " + db_.Error());
        return false;
    }

    // Each key has its own transaction, so one failed move does not undo the others, and Load()
    // still succeeds.
    for (const std::string& key : bad) {
        Debug::LogError("prefs: secure value \"" + key + "\" failed its integrity check; it reads as absent and is kept in quarantine");
        Transaction tx(db_);
        bool moved = tx.Begun() && GuardRow(key, true);
        if (moved) {
            // The copy to quarantine and this delete commit together, so the row cannot vanish or
            // end up in both tables.
            delete_.BindText(1, key);
            moved = RunToDone(delete_) && tx.Commit();
        }
        // Left in place the row still reads as absent; the next write to the key quarantines it first.
        if (!moved) Debug::LogError("prefs: cannot move secure value \"" + key + "\" to quarantine: " + db_.Error());
    }
    return true;
}

bool SecureStore::InsertQuarantine(std::string_view key, int type, const Blob& blob, const char* reason) {
    quarantine_.BindText(1, key);
    quarantine_.BindInt(2, type);
    quarantine_.BindBlob(3, blob.data(), blob.size());
    quarantine_.BindInt(4, static_cast<long long>(std::time(nullptr)));
    quarantine_.BindText(5, reason);
    return RunToDone(quarantine_);
}

// Returns true when the row may be overwritten or deleted: it is absent, authentic, or now copied
// to quarantine. It leaves the row itself in place, so it must run in the same transaction as the
// change that follows.
bool SecureStore::GuardRow(std::string_view key, bool logged) {
    selectOne_.BindText(1, key);
    int rc = selectOne_.Step();
    if (rc == SQLITE_DONE) {
        selectOne_.Reset();
        return true;
    }
    if (rc != SQLITE_ROW) {
        selectOne_.Reset();
        return false;
    }
    int type = sqlite3_column_int(selectOne_.get(), 0);
    Blob blob = ColumnBlob(selectOne_.get(), 1);
    // Ends the read before other statements run; type and blob were copied out first.
    selectOne_.Reset();

    auto it = known_.find(key);
    // An exact match with the remembered row skips the decryption.
    if (it != known_.end() && it->second.type == type && it->second.blob == blob) return true;
    PrefValue ignored;
    if (Decode(key, type, blob, ignored)) return true;  // authentic, merely not ours: a normal overwrite
    if (!logged) {
        Debug::LogError("prefs: secure value \"" + std::string(key) +
                        "\" fails its integrity check; kept in quarantine before it is replaced");
    }
    return InsertQuarantine(key, type, blob, "failed integrity check");
}

// Call it before the transaction goes out of scope, as the rollback there can replace the message
// that Error() returns.
bool SecureStore::WriteFailed(std::string_view what, std::string_view key) {
    Debug::LogError("prefs: cannot " + std::string(what) + " secure key \"" + std::string(key) + "\": " + db_.Error());
    return false;
}

bool SecureStore::Persist(std::string_view key, const PrefValue& value) {
    Blob blob = Encode(key, value);
    int type = static_cast<int>(TypeOf(value));
    Transaction tx(db_);
    if (!tx.Begun() || !GuardRow(key)) return WriteFailed("write", key);
    upsert_.BindText(1, key);
    upsert_.BindInt(2, type);
    upsert_.BindBlob(3, blob.data(), blob.size());
    if (!RunToDone(upsert_) || !tx.Commit()) return WriteFailed("write", key);
    auto it = known_.find(key);
    if (it != known_.end()) {
        // Moving the blob is fine by now: RunToDone() has reset the statement that pointed into
        // it.
        it->second = OnDisk{type, std::move(blob)};
    } else {
        known_.emplace(std::string(key), OnDisk{type, std::move(blob)});
    }
    return true;
}

// Deleting an absent key succeeds: GuardRow() accepts the missing row and the DELETE matches
// nothing.
bool SecureStore::Erase(std::string_view key) {
    Transaction tx(db_);
    if (!tx.Begun() || !GuardRow(key)) return WriteFailed("delete", key);
    delete_.BindText(1, key);
    if (!RunToDone(delete_) || !tx.Commit()) return WriteFailed("delete", key);
    auto it = known_.find(key);
    if (it != known_.end()) known_.erase(it);
    return true;
}

bool SecureStore::EraseAll() {
    Transaction tx(db_);
    if (!tx.Begun()) return WriteFailed("clear", "*");
    // Keys are read from the table, not from known_, so rows that failed in Load() or were added
    // since are guarded too.
    std::vector<std::string> keys;
    int rc;
    while ((rc = selectAll_.Step()) == SQLITE_ROW) keys.push_back(ColumnText(selectAll_.get(), 0));
    selectAll_.Reset();
    if (rc != SQLITE_DONE) return WriteFailed("clear", "*");
    for (const std::string& key : keys) {
        // One row that cannot be guarded cancels the whole clear, and the rollback also drops the
        // quarantine copies made so far.
        if (!GuardRow(key)) return WriteFailed("clear", "*");
    }
    // Empties just the secure table; quarantined rows stay.
    if (!RunToDone(deleteAll_) || !tx.Commit()) return WriteFailed("clear", "*");
    known_.clear();
    return true;
}

}  // namespace tl::prefs
