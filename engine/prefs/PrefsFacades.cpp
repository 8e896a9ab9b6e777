// Routes PlayerPrefs and SecurePrefs to the stores of the current engine.

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SecurePrefs.h"

namespace tl {

namespace {
struct PrefsSlot {
    std::unique_ptr<Preferences> prefs;
};

// The engine is looked up again on each call, so after a change of current engine the same facade
// call reaches the other engine's stores.
PrefsStore& PlainOfCurrent() { return Preferences::Of(Engine::Current()).Plain(); }
PrefsStore& SecureOfCurrent() { return Preferences::Of(Engine::Current()).Secure(); }
}  // namespace

void Preferences::Install(Engine& engine, std::unique_ptr<Preferences> prefs) {
    // Where asserts are compiled out, a null pointer empties the slot and the next Of() fills it
    // with in-memory stores.
    assert(prefs);
    // The assignment destroys the stores held before, so references taken earlier from Of(),
    // Plain() or Secure() dangle.
    engine.Global<PrefsSlot>().prefs = std::move(prefs);
}

Preferences& Preferences::Of(Engine& engine) {
    auto& slot = engine.Global<PrefsSlot>();
    // Values written to these stores are lost when a later Install() replaces them; they are not
    // carried over.
    if (!slot.prefs) slot.prefs = OpenInMemory();
    return *slot.prefs;
}

int PlayerPrefs::GetInt(std::string_view key, int def) { return PlainOfCurrent().GetInt(key, def); }
// A refused write is not reported to the caller: if the database rejects 5 over a stored 3, GetInt
// still returns 3.
void PlayerPrefs::SetInt(std::string_view key, int value) { PlainOfCurrent().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float def) { return PlainOfCurrent().GetFloat(key, def); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { PlainOfCurrent().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
    return PlainOfCurrent().GetString(key, std::move(def));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { PlainOfCurrent().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return PlainOfCurrent().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { PlainOfCurrent().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { PlainOfCurrent().DeleteAll(); }
void PlayerPrefs::Save() { PlainOfCurrent().Flush(); }

// The two facades have separate key spaces: setting "coins" through PlayerPrefs leaves the "coins"
// of SecurePrefs as it was.
int SecurePrefs::GetInt(std::string_view key, int def) { return SecureOfCurrent().GetInt(key, def); }
void SecurePrefs::SetInt(std::string_view key, int value) { SecureOfCurrent().SetInt(key, value); }
float SecurePrefs::GetFloat(std::string_view key, float def) { return SecureOfCurrent().GetFloat(key, def); }
void SecurePrefs::SetFloat(std::string_view key, float value) { SecureOfCurrent().SetFloat(key, value); }
std::string SecurePrefs::GetString(std::string_view key, std::string def) {
    return SecureOfCurrent().GetString(key, std::move(def));
}
void SecurePrefs::SetString(std::string_view key, std::string_view value) { SecureOfCurrent().SetString(key, value); }
bool SecurePrefs::HasKey(std::string_view key) { return SecureOfCurrent().HasKey(key); }
void SecurePrefs::DeleteKey(std::string_view key) { SecureOfCurrent().DeleteKey(key); }
// Clears the secure store and leaves the plain one alone.
void SecurePrefs::DeleteAll() { SecureOfCurrent().DeleteAll(); }
void SecurePrefs::Save() { SecureOfCurrent().Flush(); }

}  // namespace tl
