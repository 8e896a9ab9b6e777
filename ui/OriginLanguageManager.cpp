/*
 * Holds one manager per engine, picks its language on waking and answers lookups from the parsed
 * files. Awake claims the slot, then ChooseLanguage takes the forced id, else the stored one, else
 * the device's, and ParseLanguageFiles fills languages and brokenLanguageIDs_, which GetText
 * reads. The file list must therefore be in place before Awake, as
 * CreateOriginLanguageManagerObject arranges with a batch. Changing currentLanguageID does not
 * redraw anything by itself; RefreshLanguage does that.
 */
#include "ui/OriginLanguageManager.h"

#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "ui/DeviceLanguage.h"
#include "ui/LanguageFlags.h"
#include "ui/LocalizationUIText.h"

namespace {

// Kept with the engine, not in the manager, so a choice made before a manager exists still reaches
// it. The optional tells "not forced" from id 0, which is English.
struct LanguageOverride {
    std::optional<int> languageID;
};

tl::Ref<OriginLanguageManager>& Slot() { return tl::Engine::Current().Singleton<OriginLanguageManager>(); }

bool IsShippedLanguage(int id) { return id >= 0 && id < OriginLanguageManager::kLanguageCount; }

}  // namespace

OriginLanguageManager* OriginLanguageManager::Instance() { return Slot().get(); }

void OriginLanguageManager::Awake() {
    // A second manager, for example from a scene loaded again, removes itself before it chooses a
    // language or parses files.
    if (Slot() && Slot().get() != this) {
        Destroy(gameObject());
        return;
    }
    Slot() = this;
    DontDestroyOnLoad(gameObject());
    ChooseLanguage();
    ParseLanguageFiles();
}

void OriginLanguageManager::ChooseLanguage() {
    if (auto forced = tl::Engine::Current().Global<LanguageOverride>().languageID) {
        currentLanguageID = *forced;
        return;
    }
    if (tl::PlayerPrefs::HasKey(kLanguageIdKey)) {
        int stored = tl::PlayerPrefs::GetInt(kLanguageIdKey, currentLanguageID);
        if (IsShippedLanguage(stored)) {
            currentLanguageID = stored;
            return;
        }
        tl::Debug::LogError(std::string("the stored ") + kLanguageIdKey + " " + std::to_string(stored) +
                            " names no language; the device language is used");
    }
    // The device's choice is not stored: the player's first press of the language button stores one.
    currentLanguageID = LanguageIDForSystemLanguage(tl::Application::systemLanguage(), currentLanguageID);
}

void OriginLanguageManager::ParseLanguageFiles() {
    for (size_t i = 0; i < languageFiles.size(); ++i) {
        OriginLanguage language;
        int claimedId = static_cast<int>(i);  // the file's place in the list when its root is unreadable
        if (ParseOriginLanguage(languageFiles[i], language, &claimedId)) {
            languages.push_back(std::move(language));
        } else {
            brokenLanguageIDs_.insert(claimedId);
            tl::Debug::LogError("the language file " + languageFiles[i].name + " is damaged; language " +
                                std::to_string(claimedId) + " shows the English texts");
        }
    }
}

std::string OriginLanguageManager::GetText(const std::string& key) const {
    int id = currentLanguageID;
    // If the Polish file is damaged, id 1 is in the set and no parsed language has it, so the
    // lookup moves to 0. Another good file with id 1 would keep it at 1. A language that is simply
    // absent is not in the set and yields "Undefined".
    if (brokenLanguageIDs_.count(id)) {
        bool anyGood = false;
        for (const OriginLanguage& language : languages) anyGood |= language.languageID == id;
        if (!anyGood) id = kEnglish;
    }
    // The first matching entry wins when a key is repeated.
    for (const OriginLanguage& language : languages) {
        if (language.languageID != id) continue;
        for (const TextKeyValue& entry : language.textKeyValueList)
            if (entry.key == key) return entry.value;
    }
    return kUndefined;
}

void OriginLanguageManager::RefreshLanguage() {
    for (LocalizationUIText* text : tl::GameObject::FindObjectsOfType<LocalizationUIText>()) {
        // Switching off and on again makes OnEnable run, which fetches the text anew.
        text->SetEnabled(false);
        text->SetEnabled(true);
    }
}

// ---- authored content and start-up options ----

std::string ShippedLanguageFileName(int languageID) {
    // The position in the list is the language id, so the order must match kEnglish to kItalian.
    static constexpr const char* kNames[] = {"English", "Polish", "Russian", "Spanish", "German", "French", "Italian"};
    return IsShippedLanguage(languageID) ? kNames[languageID] : "";
}

std::string ShippedLanguageDisplayName(int languageID) {
    static constexpr const char* kNames[] = {"English", "Polski", "Русский", "Español", "Deutsch", "Français",
                                             "Italiano"};
    return IsShippedLanguage(languageID) ? kNames[languageID] : "";
}

std::vector<TextFile> LoadShippedLanguageFiles(const std::string& dataDir) {
    std::string dir = !dataDir.empty() ? dataDir : tl::Engine::Current().settings.dataFilesPath;
    if (dir.empty()) dir = "data";
    std::vector<TextFile> files;
    for (int id = 0; id < OriginLanguageManager::kLanguageCount; ++id) {
        TextFile file;
        std::string path = (std::filesystem::path(dir) / "lang" / (ShippedLanguageFileName(id) + ".xml")).string();
        if (TextFile::Read(path, file)) files.push_back(std::move(file));
    }
    return files;
}

OriginLanguageManager* CreateOriginLanguageManagerObject() {
    tl::Engine& engine = tl::Engine::Current();
    engine.BeginBatch();  // the authored fields are in place before the manager wakes
    auto* manager = tl::GameObject::Create("OriginLanguageManager")->AddComponent<OriginLanguageManager>();
    manager->languageFiles = LoadShippedLanguageFiles();
    for (int id = 0; id < OriginLanguageManager::kLanguageCount; ++id) {
        manager->LangIcons.push_back(MakeLanguageFlag(id));
        manager->LangName.push_back(ShippedLanguageDisplayName(id));
    }
    engine.EndBatch();
    // If a manager was already alive, the new one destroyed itself on waking, so the live one is
    // returned instead of the local pointer.
    return OriginLanguageManager::Instance();
}

bool SetLanguageOverride(int languageID) {
    if (!IsShippedLanguage(languageID)) {
        tl::Debug::LogError("there is no language with the id " + std::to_string(languageID) +
                            " (0 English, 1 Polish, 2 Russian, 3 Spanish, 4 German, 5 French, 6 Italian)");
        return false;
    }
    // Stored first so that a manager waking later finds it in ChooseLanguage; a live one has
    // already chosen and is changed directly.
    tl::Engine::Current().Global<LanguageOverride>().languageID = languageID;
    if (OriginLanguageManager* manager = OriginLanguageManager::Instance()) {
        manager->currentLanguageID = languageID;
        manager->RefreshLanguage();
    }
    return true;
}

// A live manager keeps its current language; the change counts at the next ChooseLanguage.
void ClearLanguageOverride() { tl::Engine::Current().Global<LanguageOverride>().languageID.reset(); }
