// The device language: desktop locales to engine language names, and the first-start language they select.

#include <gtest/gtest.h>

#include <string>

#include "ui/DeviceLanguage.h"

namespace {

TEST(DeviceLanguage, LocalesMapToEngineLanguageNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The rows cover the ways a locale is written: an encoding after a dot, a modifier after @, a
    // hyphen instead of an underscore, and capitals as in "PL". Chinese depends on more than the
    // language code. Plain zh stays "Chinese", CN and SG give the simplified name, TW and HK the
    // traditional one, and a script beats a region, so zh-Hant-CN is traditional.
    const Case cases[] = {
        {"en_US.UTF-8", "English"},     {"en_GB", "English"},          {"pl_PL.UTF-8", "Polish"},
        {"ru_RU.KOI8-R", "Russian"},    {"uk_UA.UTF-8", "Ukrainian"},  {"be_BY@latin", "Belarusian"},
        {"de_AT.UTF-8", "German"},      {"fr_CA", "French"},           {"it_IT@euro", "Italian"},
        {"es_MX.UTF-8", "Spanish"},     {"pt_BR.UTF-8", "Portuguese"}, {"ja_JP.eucJP", "Japanese"},
        {"sr_RS@latin", "SerboCroatian"}, {"nb_NO.UTF-8", "Norwegian"}, {"PL", "Polish"},
        {"de-CH", "German"},            {"zh", "Chinese"},             {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"}, {"zh-Hans", "ChineseSimplified"}, {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK.UTF-8", "ChineseTraditional"}, {"zh-Hant-CN", "ChineseTraditional"}, {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},         {"POSIX", "Unknown"},          {"", "Unknown"},
        {"tlh_QO", "Unknown"},          {"xx", "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceLanguage, EnvironmentFollowsGettextPrecedence) {
    struct Case {
        const char *lcAll, *lcMessages, *lang, *language, *expected;
    };
    // The columns follow the argument order of the call below. The locale is settled first from
    // the first three, and LANGUAGE is then consulted if that locale is neither unset nor C. Its
    // entries are tried from left to right: in "tlh:ru_RU:en", tlh is not known, ru_RU gives
    // Russian, and en is not reached.
    const Case cases[] = {
        {"", "", "pl_PL.UTF-8", "", "Polish"},
        {"", "de_DE.UTF-8", "pl_PL.UTF-8", "", "German"},         // LC_MESSAGES over LANG
        {"fr_FR.UTF-8", "de_DE.UTF-8", "pl_PL.UTF-8", "", "French"},  // LC_ALL over both
        {"", "", "en_US.UTF-8", "it:en", "Italian"},               // LANGUAGE's first choice wins
        {"", "", "en_US.UTF-8", "tlh:ru_RU:en", "Russian"},        // an unknown entry is passed over
        {"", "", "en_US.UTF-8", "tlh", "English"},                 // nothing known in LANGUAGE: the locale
        {"C", "", "", "ru", "Unknown"},                            // the C locale ignores LANGUAGE
        {"", "", "", "ru", "Unknown"},                             // so does an unset locale
        {"", "", "", "", "Unknown"},
    };
    // All four variables go into the failure text, because a single one does not identify a row.
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageFromEnvironment(c.lcAll, c.lcMessages, c.lang, c.language), c.expected)
            << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang
            << " LANGUAGE=" << c.language;
}

TEST(DeviceLanguage, FirstStartLanguageTable) {
    const int kAuthoredDefault = -7;  // a value no row of the table gives
    struct Case {
        const char* systemLanguage;
        int id;
    };
    // "Unknown" has a row of its own and gives 0, not the default. Languages without an id, such
    // as Japanese, return whatever default the caller passed in.
    const Case cases[] = {
        {"Belarusian", 2}, {"Russian", 2},  {"Ukrainian", 2}, {"English", 0},
        {"Unknown", 0},    {"French", 5},   {"German", 4},    {"Italian", 6},
        {"Polish", 1},     {"Spanish", 3},  {"Japanese", kAuthoredDefault},
        {"ChineseSimplified", kAuthoredDefault}, {"Portuguese", kAuthoredDefault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageIDForSystemLanguage(c.systemLanguage, kAuthoredDefault), c.id) << c.systemLanguage;
    // A second default shows that the argument itself is handed back, even when it equals an id in
    // use: 6 is also Italian.
    EXPECT_EQ(LanguageIDForSystemLanguage("Japanese", 6), 6);
}

// The match is exact. Lower-case "chinese" and the empty string are refused, unlike locales, where
// "PL" is accepted in capitals.
TEST(DeviceLanguage, OnlyTheThreeChineseNamesSelectChinese) {
    for (const char* name : {"Chinese", "ChineseSimplified", "ChineseTraditional"})
        EXPECT_TRUE(IsChineseSystemLanguage(name)) << name;
    for (const char* name : {"English", "Japanese", "Korean", "Unknown", "chinese", ""})
        EXPECT_FALSE(IsChineseSystemLanguage(name)) << name;
}

}  // namespace
