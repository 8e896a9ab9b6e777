// Fuzz entry for the language-file reader. Built as a libFuzzer target with -DTL_FUZZ=ON and clang
// (fuzz_language_file); the unit test LanguageFileFuzzCorpus runs the same entry over nasty inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "ui/OriginLanguage.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string EscapeText(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string QuoteAttribute(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

}  // namespace

// What the reader must guarantee: a refused file leaves the result untouched, and an accepted one
// writes back into a file that reads as the same language.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tl::Log::SetEcho(false);
    TextFile file{"fuzz.xml", std::string(reinterpret_cast<const char*>(data), size)};
    OriginLanguage language;
    language.languageString = "untouched";
    if (!ParseOriginLanguage(file, language)) {
        Check(language.languageString == "untouched" && language.textKeyValueList.empty());
        return 0;
    }
    std::string xml = "<Language ID=\"" + std::to_string(language.languageID) +
                      "\" LANG=" + QuoteAttribute(language.languageString) + ">";
    for (const TextKeyValue& kv : language.textKeyValueList)
        xml += "<T key=" + QuoteAttribute(kv.key) + ">" + EscapeText(kv.value) + "</T>";
    xml += "</Language>";
    OriginLanguage again;
    Check(ParseOriginLanguage(TextFile{"again.xml", xml}, again));
    Check(again.languageID == language.languageID && again.languageString == language.languageString);
    Check(again.textKeyValueList.size() == language.textKeyValueList.size());
    for (size_t i = 0; i < again.textKeyValueList.size(); ++i)
        Check(again.textKeyValueList[i].key == language.textKeyValueList[i].key &&
              again.textKeyValueList[i].value == language.textKeyValueList[i].value);
    return 0;
}
