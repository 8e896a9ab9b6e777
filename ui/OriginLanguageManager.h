#pragma once
// The game-text table: the fishing game's texts in seven languages, one XML file per language, looked
// up by key. Lives for the whole run from its first scene; one per engine.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "ui/OriginLanguage.h"

namespace tl {
struct Sprite;
}

class OriginLanguageManager : public tl::Component {
public:
    // Language ids of the shipped files.
    static constexpr int kEnglish = 0, kPolish = 1, kRussian = 2, kSpanish = 3, kGerman = 4, kFrench = 5,
                         kItalian = 6;
    static constexpr int kLanguageCount = 7;
    static constexpr const char* kLanguageIdKey = "LANGUAGE_ID";  // plain store, int
    static constexpr const char* kUndefined = "Undefined";

    static OriginLanguageManager* Instance();  // the live manager, null when none

    int currentLanguageID = 0;                          // authored default
    std::vector<TextFile> languageFiles;                // authored, one per language
    std::vector<OriginLanguage> languages;              // the parsed files, in languageFiles order
    std::vector<std::shared_ptr<tl::Sprite>> LangIcons; // flag per language id, for the language button
    std::vector<std::string> LangName;                  // display name per language id

    void Awake() override;

    // The value for `key` in the current language, or "Undefined". No fallback to another language,
    // except that a language whose file was damaged reads from English.
    std::string GetText(const std::string& key) const;
    // Re-fills every active keyed text; inactive ones re-fill when they are next enabled.
    void RefreshLanguage();

private:
    void ChooseLanguage();
    void ParseLanguageFiles();
    std::set<int> brokenLanguageIDs_;  // languages whose file could not be read
};

// ---- authored content and start-up options ----

// The shipped language files, in id order, under `dataDir` (empty: the engine's data folder, else
// "data"): lang/English.xml, lang/Polish.xml, ... A file that cannot be read is logged and left out.
std::vector<TextFile> LoadShippedLanguageFiles(const std::string& dataDir = {});
// The file stem and display name of a shipped language ("Polish", "Polski"); empty for other ids.
std::string ShippedLanguageFileName(int languageID);
std::string ShippedLanguageDisplayName(int languageID);

// Makes the scene object carrying the table manager with the shipped files, flags and names (what a
// scene holding it would contain).
OriginLanguageManager* CreateOriginLanguageManagerObject();

// Forces the game-text language for this run (the --language option): used instead of the stored
// choice and the device language, and applied at once to a live manager. Not stored. Ids outside the
// shipped languages are refused and logged.
bool SetLanguageOverride(int languageID);
void ClearLanguageOverride();
