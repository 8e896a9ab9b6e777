// Reading one language file: the format, and damaged files.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "ui/OriginLanguage.h"

namespace {

TEST(LanguageFile, ReadsRootAttributesAndEveryChildElementInFileOrder) {
    // Each entry tests one rule. The element's name does not matter, as Entry is read like Text; a
    // repeated key is kept as a second entry; CDATA and the plain text after it join into one
    // value; a trailing space, an empty value and a line break inside the text survive.
    TextFile file{"pl.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a comment is not an entry -->
<Language ID="1" LANG="Polish">
  <Text key="B">drugi</Text>
  <Entry key="A">pierwszy &amp; &lt;ostatni&gt;</Entry>
  <Text key="B">duplikat</Text>
  <Text key="RICH"><![CDATA[<color=yellow>]]>żółty</Text>
  <Text key="SPACED">Liczba ryb: </Text>
  <Text key="EMPTY"></Text>
  <Text key="TWO_LINES">jeden
dwa</Text>
</Language>)"};
    OriginLanguage language;
    ASSERT_TRUE(ParseOriginLanguage(file, language));
    EXPECT_EQ(language.languageID, 1);
    EXPECT_EQ(language.languageString, "Polish");
    // Copied into pairs so that one comparison covers keys, values, order and count together.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& kv : language.textKeyValueList) entries.emplace_back(kv.key, kv.value);
    std::vector<std::pair<std::string, std::string>> expected{
        {"B", "drugi"},           {"A", "pierwszy & <ostatni>"}, {"B", "duplikat"},
        {"RICH", "<color=yellow>żółty"}, {"SPACED", "Liczba ryb: "},  {"EMPTY", ""},
        {"TWO_LINES", "jeden\ndwa"},
    };
    EXPECT_EQ(entries, expected);
}

struct BrokenFile {
    const char* what;
    const char* xml;
    const char* logged;   // "<file>:<line>: ..." fragment
    int claimedId;        // what the broken file still says its id is (-99: nothing readable)
};

// The fixture holds no state; it exists to carry the BrokenFile parameter.
class LanguageFileBroken : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(LanguageFileBroken, IsLoggedWithFileAndLineAndLeavesTheResultUntouched) {
    const BrokenFile& c = GetParam();
    tl::LogCapture log;
    OriginLanguage language;
    // Marker values again show that nothing is written on failure. The list must be empty too,
    // since the unclosed-entry case has a good entry "A" before the damage that must not slip
    // through.
    language.languageString = "kept";
    // Starts at a value that no case has as an id, so -99 afterwards means the parser reported
    // none. The first two cases report 3 and 2 although parsing fails, because the root element
    // was readable before the damage.
    int claimed = -99;
    EXPECT_FALSE(ParseOriginLanguage(TextFile{"Broken.xml", c.xml}, language, &claimed)) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    EXPECT_EQ(language.languageString, "kept") << c.what;
    EXPECT_TRUE(language.textKeyValueList.empty()) << c.what;
    EXPECT_EQ(claimed, c.claimedId) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageFileBroken, ::testing::Values(
    BrokenFile{"unclosed entry", "<Language ID=\"3\" LANG=\"Spanish\">\n<Text key=\"A\">a</Text>\n<Text key=\"B\">b\n</Language>",
               "Broken.xml:4: malformed XML", 3},
    BrokenFile{"mismatched tag", "<Language ID=\"2\" LANG=\"Russian\">\n\n<Text key=\"A\">a</Txet>\n</Language>",
               "Broken.xml:3: malformed XML", 2},
    BrokenFile{"empty file", "", "Broken.xml:1: malformed XML", -99},
    BrokenFile{"plain text", "not xml at all", "Broken.xml:1: malformed XML", -99},
    BrokenFile{"wrong root", "<Strings ID=\"1\" LANG=\"Polish\"><Text key=\"A\">a</Text></Strings>",
               "Broken.xml:1: the root element is <Strings>", -99},
    BrokenFile{"no ID", "\n<Language LANG=\"Polish\"><Text key=\"A\">a</Text></Language>",
               "Broken.xml:2: the <Language> element has no ID attribute", -99},
    BrokenFile{"ID not decimal", "<Language ID=\"one\" LANG=\"Polish\"></Language>",
               "Broken.xml:1: the ID attribute \"one\" is not a decimal number", -99},
    BrokenFile{"ID with trailing text", "<Language ID=\"1x\" LANG=\"Polish\"></Language>",
               "is not a decimal number", -99},
    BrokenFile{"ID out of range", "<Language ID=\"99999999999\" LANG=\"Polish\"></Language>",
               "is not a decimal number", -99}));

// A missing key costs just that entry: parsing still succeeds, unlike with malformed XML.
TEST(LanguageFile, AnEntryWithoutAKeyIsLoggedAndSkipped) {
    tl::LogCapture log;
    OriginLanguage language;
    ASSERT_TRUE(ParseOriginLanguage(TextFile{"German.xml", "<Language ID=\"4\" LANG=\"German\">\n"
                                                           "  <Text key=\"A\">a</Text>\n"
                                                           "  <Text>kein Schlüssel</Text>\n"
                                                           "  <Text key=\"C\">c</Text>\n"
                                                           "</Language>\n"},
                                    language));
    ASSERT_EQ(language.textKeyValueList.size(), 2u);
    // "C" moves up to index 1, so the skipped entry leaves no empty slot.
    EXPECT_EQ(language.textKeyValueList[1].key, "C");
    EXPECT_TRUE(log.Contains("German.xml:3: the entry <Text> has no key attribute; skipped"));
}

TEST(LanguageFile, ReadingAMissingFileFailsWithALoggedError) {
    tl::LogCapture log;
    // Filled beforehand to show that a failed read leaves the caller's text as it was.
    TextFile file{"before", "untouched"};
    EXPECT_FALSE(TextFile::Read("/nonexistent/lang/Klingon.xml", file));
    EXPECT_EQ(file.text, "untouched");
    EXPECT_TRUE(log.Contains("/nonexistent/lang/Klingon.xml"));
}

}  // namespace
