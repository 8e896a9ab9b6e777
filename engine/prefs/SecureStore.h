#pragma once
// The tamper-resistant store (internal to engine/prefs): each value is encrypted and authenticated with
// XChaCha20-Poly1305 under the install's key, with the key name and value type bound in as associated data.
// A value that fails its check reads as absent and is moved to the "quarantine" table, never overwritten.

#include <array>
#include <map>
#include <vector>

#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsStore.h"

namespace tl::prefs {

using Blob = std::vector<unsigned char>;

// 32 bytes of key material, wiped when dropped.
struct SecretKey {
    static constexpr size_t kSize = 32;
    std::array<unsigned char, kSize> bytes{};

    SecretKey() = default;
    ~SecretKey();
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

    void Generate();
};

// A known value sealed under the key, kept in the database so a different key file is recognised.
Blob MakeKeyCheck(const SecretKey& key);
bool VerifyKeyCheck(const SecretKey& key, const Blob& blob);

class SecureStore final : public PrefsStore {
public:
    SecureStore(Database& db, const SecretKey& key) : PrefsStore("secure"), db_(db), key_(key) {}

    bool Load();  // prepares the statements, decrypts every row; rows failing their check go to quarantine

protected:
    bool Persist(std::string_view key, const PrefValue& value) override;
    bool Erase(std::string_view key) override;
    bool EraseAll() override;
    void DoFlush() override { db_.Flush(); }

private:
    struct OnDisk {
        int type;
        Blob blob;
    };

    bool Decode(std::string_view key, int type, const Blob& blob, PrefValue& out) const;
    Blob Encode(std::string_view key, const PrefValue& value) const;
    // Inside a transaction, before changing a row: a row that is not what this store wrote and fails
    // its check is copied to quarantine first (logged unless the caller already did). False on a database error.
    bool GuardRow(std::string_view key, bool logged = false);
    bool InsertQuarantine(std::string_view key, int type, const Blob& blob, const char* reason);
    bool WriteFailed(std::string_view what, std::string_view key);

    Database& db_;
    const SecretKey& key_;
    std::map<std::string, OnDisk, std::less<>> known_;  // rows as this store last wrote or verified them
    Statement upsert_, delete_, deleteAll_, selectOne_, selectAll_, quarantine_;
};

}  // namespace tl::prefs
