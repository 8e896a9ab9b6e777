#pragma once
// The plain store: values in clear in the "plain" table (internal to engine/prefs).

#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsStore.h"

namespace tl::prefs {

class PlainStore final : public PrefsStore {
public:
    explicit PlainStore(Database& db) : PrefsStore("plain"), db_(db) {}

    bool Load();  // prepares the statements and reads every row into memory; false on a database error

protected:
    bool Persist(std::string_view key, const PrefValue& value) override;
    bool Erase(std::string_view key) override;
    bool EraseAll() override;
    void DoFlush() override { db_.Flush(); }

private:
    Database& db_;
    Statement upsert_, delete_, deleteAll_;
};

}  // namespace tl::prefs
