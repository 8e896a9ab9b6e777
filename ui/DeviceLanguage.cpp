/*
 * Turns locale text into an engine language name and that name into the game's own choices. The
 * desktop path reads four environment variables, settles which one counts and hands each candidate
 * to SystemLanguageFromLocale, which does the actual parsing. "Unknown" is the shared signal for
 * no usable language: the LANGUAGE search skips past it, and the game-text lookup treats it as
 * English.
 */
#include "ui/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Engine.h"

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ISO 639 codes (two-letter, and the old or three-letter forms locales still carry) to engine names.
constexpr std::pair<std::string_view, std::string_view> kLanguageCodes[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
    {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"no", "Norwegian"},
    {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"mo", "Romanian"},   {"ru", "Russian"},    {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"hi", "Hindi"},
    {"pol", "Polish"},    {"rus", "Russian"},   {"ukr", "Ukrainian"}, {"eng", "English"},
};

bool IsCLocale(std::string_view locale) {
    // The codeset is cut off first, so "C.UTF-8" counts as the C locale just as "C" does.
    std::string l = Lower(locale.substr(0, locale.find_first_of(".@")));
    return l.empty() || l == "c" || l == "posix";
}

std::string_view EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and one set to nothing both become an empty view. The view points into the
    // environment, so it must be used before the environment changes.
    return v ? std::string_view(v) : std::string_view();
}

}  // namespace

std::string SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or language-Script-REGION
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (IsCLocale(locale)) return "Unknown";
    size_t sep = locale.find_first_of("_-");
    // With no separator, sep is npos and the whole text is the code. "pl_PL.UTF-8" has already
    // become "pl_PL", which gives "pl" and so "Polish".
    std::string code = Lower(locale.substr(0, sep));
    if (code == "zh") {
        if (sep == std::string_view::npos) return "Chinese";
        std::string rest = Lower(locale.substr(sep + 1));
        // Script subtags decide first; else the region: Taiwan, Hong Kong and Macau write traditional.
        if (rest.find("hant") != std::string::npos) return "ChineseTraditional";
        if (rest.find("hans") != std::string::npos) return "ChineseSimplified";
        // The region is taken from the last subtag, so "zh_TW" gives "tw" and "zh-yue-HK" gives
        // "hk".
        size_t last = rest.find_last_of("_-");
        std::string region = last == std::string::npos ? rest : rest.substr(last + 1);
        if (region == "tw" || region == "hk" || region == "mo") return "ChineseTraditional";
        if (region == "cn" || region == "sg" || region == "my") return "ChineseSimplified";
        // Any other region stays plain "Chinese", which IsChineseSystemLanguage still accepts.
        return "Chinese";
    }
    // The table has no "zh" entry because the branch above always returns for it.
    for (const auto& [iso, name] : kLanguageCodes)
        if (iso == code) return std::string(name);
    return "Unknown";
}

std::string SystemLanguageFromEnvironment(std::string_view lcAll, std::string_view lcMessages,
                                          std::string_view lang, std::string_view language) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // This test comes before LANGUAGE is looked at, so LC_ALL=C gives "Unknown" even with
    // LANG=pl_PL and LANGUAGE=de.
    if (IsCLocale(locale)) return "Unknown";
    // For "xx:de:fr", "xx" gives "Unknown" and is dropped, "de" returns "German", and "fr" is not
    // reached.
    while (!language.empty()) {
        size_t colon = language.find(':');
        std::string named = SystemLanguageFromLocale(language.substr(0, colon));
        if (named != "Unknown") return named;
        // The last entry must leave the loop here: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would not end.
        if (colon == std::string_view::npos) break;
        language.remove_prefix(colon + 1);
    }
    return SystemLanguageFromLocale(locale);
}

std::string DesktopSystemLanguage() {
    return SystemLanguageFromEnvironment(EnvOrEmpty("LC_ALL"), EnvOrEmpty("LC_MESSAGES"), EnvOrEmpty("LANG"),
                                         EnvOrEmpty("LANGUAGE"));
}

// LanguageManager::Awake reads the device language once, so this has to run before the first
// manager wakes to affect its choice.
void UseDesktopSystemLanguage() { tl::Engine::Current().settings.systemLanguage = DesktopSystemLanguage(); }

int LanguageIDForSystemLanguage(std::string_view systemLanguage, int authoredDefault) {
    if (systemLanguage == "Belarusian" || systemLanguage == "Russian" || systemLanguage == "Ukrainian") return 2;
    if (systemLanguage == "English" || systemLanguage == "Unknown") return 0;
    if (systemLanguage == "French") return 5;
    if (systemLanguage == "German") return 4;
    if (systemLanguage == "Italian") return 6;
    if (systemLanguage == "Polish") return 1;
    if (systemLanguage == "Spanish") return 3;
    // A recognised language without a text id, such as "Czech", ends here. An unlisted locale
    // arrives as "Unknown" and has already been given 0.
    return authoredDefault;
}

bool IsChineseSystemLanguage(std::string_view systemLanguage) {
    return systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified" ||
           systemLanguage == "ChineseTraditional";
}
