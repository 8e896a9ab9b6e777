#pragma once
// One parsed language file of the game-text table, and the reader of its XML format:
//   <Language ID="1" LANG="Polish"> <Text key="BUY_FOR">Kup za</Text> ... </Language>
// The root must be named "Language"; every child element is one entry (its own name is not read),
// "key" is the key and the element's text content the value. Entries keep file order.

#include <string>
#include <string_view>
#include <vector>

struct TextKeyValue {
    std::string key;
    std::string value;
};

struct OriginLanguage {
    std::string languageString;               // the file's "LANG" attribute
    int languageID = 0;                       // the file's "ID" attribute
    std::vector<TextKeyValue> textKeyValueList;
};

// An authored text file: a name for messages (usually its path) and its contents.
struct TextFile {
    std::string name;
    std::string text;

    // Reads a file from disk; on failure logs the error and returns false.
    static bool Read(const std::string& path, TextFile& out);
};

// Parses one language file. A file that is not well-formed XML, or whose root is not a "Language"
// element with a decimal "ID", is logged as "<file>:<line>: <reason>" and leaves `out` untouched
// (returns false). An entry without a "key" attribute is logged the same way and skipped.
// `idOfBrokenFile` receives the id the broken file claims when its root element can still be read.
bool ParseOriginLanguage(const TextFile& file, OriginLanguage& out, int* idOfBrokenFile = nullptr);
