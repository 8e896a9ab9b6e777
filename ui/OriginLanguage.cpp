/*
 * Turns the bytes of a language file into an OriginLanguage. Read loads the file unchanged;
 * ParseOriginLanguage then has pugixml build a tree, checks the root, and copies each keyed child
 * element into a list that is handed over only at the end. Byte offsets from pugixml become line
 * numbers for the log, so the text parsed and the text counted must be the same.
 */
#include "ui/OriginLanguage.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Log.h"

namespace {

// 1-based line of a byte offset into the file's text.
int LineAt(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

void Report(const TextFile& file, int line, const std::string& reason) {
    tl::Debug::LogError(file.name + ":" + std::to_string(line) + ": " + reason);
}

bool ParseDecimal(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    if (*first == '+') ++first;  // "+3" reads as 3, as a decimal number would
    // from_chars takes no plus sign itself and stops at the first character that is not a digit,
    // so "12x" fails the end check. By then out already holds 12, so a caller must test the result
    // first.
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// The element's text content: every text and CDATA piece below it, in document order.
void AppendText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        // Text inside nested elements is joined to the rest; comments add nothing.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, out);
    }
}

}  // namespace

bool TextFile::Read(const std::string& path, TextFile& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        tl::Debug::LogError("cannot open the language file " + path);
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        tl::Debug::LogError("cannot read the language file " + path);
        return false;
    }
    out.name = path;
    out.text = contents.str();
    return true;
}

bool ParseOriginLanguage(const TextFile& file, OriginLanguage& out, int* idOfBrokenFile) {
    pugi::xml_document doc;
    // Whitespace-only values are kept as written; the file is UTF-8.
    pugi::xml_parse_result result = doc.load_buffer(file.text.data(), file.text.size(),
                                                    pugi::parse_default | pugi::parse_ws_pcdata,
                                                    pugi::encoding_utf8);
    // Read before the result is checked, because pugixml keeps the part of the tree it built
    // before an error. A file broken after its opening tag can thus still name its id.
    pugi::xml_node root = doc.document_element();
    int claimedId = 0;
    bool idReadable = std::string_view(root.name()) == "Language" &&
                      ParseDecimal(root.attribute("ID").value(), claimedId);
    if (!result) {
        Report(file, LineAt(file.text, result.offset), std::string("malformed XML: ") + result.description());
        if (idOfBrokenFile && idReadable) *idOfBrokenFile = claimedId;
        return false;
    }
    if (!root) {
        Report(file, 1, "no root element");
        return false;
    }
    int rootLine = LineAt(file.text, root.offset_debug());
    if (std::string_view(root.name()) != "Language") {
        Report(file, rootLine, std::string("the root element is <") + root.name() + ">, not <Language>");
        return false;
    }
    if (!root.attribute("ID")) {
        Report(file, rootLine, "the <Language> element has no ID attribute");
        return false;
    }
    if (!idReadable) {
        Report(file, rootLine, std::string("the ID attribute \"") + root.attribute("ID").value() +
                                   "\" is not a decimal number");
        return false;
    }

    OriginLanguage parsed;
    parsed.languageID = claimedId;
    parsed.languageString = root.attribute("LANG").value();
    for (pugi::xml_node entry : root.children()) {
        // Whitespace is kept, so the line breaks between entries are nodes of their own and are
        // passed over here.
        if (entry.type() != pugi::node_element) continue;
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) {
            Report(file, LineAt(file.text, entry.offset_debug()),
                   std::string("the entry <") + entry.name() + "> has no key attribute; skipped");
            continue;
        }
        TextKeyValue kv;
        kv.key = key.value();
        AppendText(entry, kv.value);
        parsed.textKeyValueList.push_back(std::move(kv));
    }
    out = std::move(parsed);
    return true;
}
