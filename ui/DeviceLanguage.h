#pragma once
// The device language under the engine's language names ("English", "Polish", "ChineseSimplified",
// "Unknown", ...), read from the desktop's locale, and the game-text language it selects.

#include <string>
#include <string_view>

// Maps a POSIX or BCP 47 locale ("pl_PL.UTF-8", "zh_TW", "zh-Hant", "sr_RS@latin") to an engine
// language name; "C", "POSIX", an empty text or an unlisted language give "Unknown".
std::string SystemLanguageFromLocale(std::string_view locale);

// The desktop's message language, as gettext chooses it: the locale is the first set one of LC_ALL,
// LC_MESSAGES and LANG; unless that locale is "C"/"POSIX" (or none is set), the first language of the
// LANGUAGE priority list that names a known language wins over it.
std::string SystemLanguageFromEnvironment(std::string_view lcAll, std::string_view lcMessages,
                                          std::string_view lang, std::string_view language);
std::string DesktopSystemLanguage();  // the same, from this process's environment

// Sets the current engine's device language (Application::systemLanguage) from the environment.
void UseDesktopSystemLanguage();

// The game-text language a device language selects on first start: Belarusian, Russian and Ukrainian
// give 2, English and "Unknown" 0, French 5, German 4, Italian 6, Polish 1, Spanish 3; any other
// language keeps `authoredDefault`.
int LanguageIDForSystemLanguage(std::string_view systemLanguage, int authoredDefault);

// True for "Chinese", "ChineseSimplified" and "ChineseTraditional": the publisher language is Chinese.
bool IsChineseSystemLanguage(std::string_view systemLanguage);
