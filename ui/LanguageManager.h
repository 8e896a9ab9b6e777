#pragma once
// The publisher language: English or Chinese, chosen once per run from the device language. It picks
// between the paired English and Chinese texts held in the data (AdFanYi) and swaps the pictures and
// labels that exist in both languages after every scene load.

#include <string>
#include <string_view>

#include "engine/core/Component.h"

enum class Language {
    English = 0,
    Chinese = 1,
};

const char* LanguageName(Language language);  // "English", "Chinese"

class LanguageManager : public tl::Component {
public:
    // Per run (per engine): the language in use and whether a manager has been made.
    static Language& mLanguage();
    static bool& isLoad();

    Language initLanguage = Language::English;  // authored, not read

    void Awake() override;

    // Applies mLanguage to every language picture and language label, active or not.
    static void ChangLanguge();
};

// `ch` when the publisher language is Chinese, else `en`.
std::string AdFanYi(std::string_view ch, std::string_view en);

// Forces the publisher language for this run (the --publisher-language option), in place of the
// device's; applied at once when a manager already chose. "zh" or "en"; anything else is refused and
// logged.
bool SetPublisherLanguage(std::string_view code);
void SetPublisherLanguage(Language language);

// Makes the scene object carrying the publisher-language manager.
LanguageManager* CreateLanguageManagerObject();
