/*
 * Turns the stored possession texts into pieces and edits them in place. Split cuts a text into
 * views, ParsePair and the number parsers check each piece, and ParseStock or ParseNet collect the
 * good ones. ChangeStockCount uses the same steps but copies every piece it does not change, so
 * unreadable ones survive. Nothing here keeps state between calls.
 */
#include "core/StoredText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace stored_text {

// The views point into the caller's text, which must stay alive and unchanged while they are used.
// There is always at least one piece: "" gives one empty piece and "a*" gives "a" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(separator, start);
        out.push_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return out;
}

std::string Join(const std::vector<std::string>& pieces, char separator) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += separator;
        out += pieces[i];
    }
    return out;
}

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Requiring the parse to end at the last character rejects "12x", although `out` may already
    // hold 12 by then; use `out` only when the result is true.
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars accepts "inf" and "nan", so the finite check keeps them out of weight sums.
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

std::string FormatWeight(float kg) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(kg));
    return buf;
}

namespace {
bool ParsePair(std::string_view piece, std::string_view& a, std::string_view& b) {
    // The cut is at the first semicolon, so "5;3;1" leaves "3;1" as the second half, which the
    // number parsers then refuse.
    size_t semi = piece.find(';');
    if (semi == std::string_view::npos) return false;
    a = piece.substr(0, semi);
    b = piece.substr(semi + 1);
    return true;
}
}  // namespace

std::vector<StockPiece> ParseStock(std::string_view text, int* malformed) {
    std::vector<StockPiece> out;
    int bad = 0;
    // Without this test an empty text would count as one malformed piece, because Split never
    // returns an empty list.
    if (!text.empty())
        for (std::string_view piece : Split(text, '*')) {
            std::string_view a, b;
            StockPiece p;
            if (ParsePair(piece, a, b) && ParseInt(a, p.id) && ParseInt(b, p.count)) out.push_back(p);
            else ++bad;
        }
    if (malformed) *malformed = bad;
    return out;
}

std::vector<NetPiece> ParseNet(std::string_view text, int* malformed) {
    std::vector<NetPiece> out;
    int bad = 0;
    if (!text.empty())
        for (std::string_view piece : Split(text, '*')) {
            std::string_view a, b;
            NetPiece p;
            if (ParsePair(piece, a, b) && ParseInt(a, p.id) && ParseFloat(b, p.weight)) out.push_back(p);
            else ++bad;
        }
    if (malformed) *malformed = bad;
    return out;
}

bool ChangeStockCount(std::string& text, int id, int amount) {
    if (text.empty()) return false;
    std::vector<std::string> pieces;
    bool found = false;
    for (std::string_view piece : Split(text, '*')) {
        std::string_view a, b;
        int pid = 0, count = 0;
        // `found` limits the change to the first match; later pieces with the same id are copied
        // as they are.
        if (!found && ParsePair(piece, a, b) && ParseInt(a, pid) && ParseInt(b, count) && pid == id) {
            found = true;
            // The sum is made in 64 bits so that it cannot overflow before it is capped:
            // 2147483647 plus 5 is stored as 2147483647.
            long long next = static_cast<long long>(count) + amount;
            if (next < 1) continue;  // used up: the piece goes
            if (next > 2147483647LL) next = 2147483647LL;
            pieces.push_back(std::to_string(id) + ";" + std::to_string(next));
            continue;
        }
        pieces.emplace_back(piece);
    }
    // If the only piece was used up, the join yields an empty text, to which AppendPiece adds
    // without a leading "*".
    if (found) text = Join(pieces, '*');
    return found;
}

void AppendPiece(std::string& text, std::string_view piece) {
    if (!text.empty()) text += '*';
    text += piece;
}

}  // namespace stored_text
