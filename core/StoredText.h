#pragma once
// The text formats the player's possessions, keep net, licences and quest progress are stored in.
// Stock text: entries "id;count" joined by "*". Keep-net text: "fishId;weight" joined by "*".
// Licence text: flags joined by ";". Quest progress: locations joined by ";", targets by "*".
// Readers never fail: a malformed piece is skipped (and counted) but stays in the text when it is
// rewritten, so nothing stored is lost.

#include <string>
#include <string_view>
#include <vector>

namespace stored_text {

struct StockPiece {
    int id = 0;
    int count = 0;
};

struct NetPiece {
    int id = 0;
    float weight = 0;
};

std::vector<std::string_view> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& pieces, char separator);

bool ParseInt(std::string_view text, int& out);      // whole text, optional leading '-'
bool ParseFloat(std::string_view text, float& out);  // locale-independent
std::string FormatWeight(float kg);                  // general form, up to seven significant digits

// `malformed` (optional) receives how many pieces were skipped.
std::vector<StockPiece> ParseStock(std::string_view text, int* malformed = nullptr);
std::vector<NetPiece> ParseNet(std::string_view text, int* malformed = nullptr);

// Adds `amount` to the piece of `id` (the first one, if repeated); a count below 1 removes the piece.
// Returns false, leaving `text` alone, when no well-formed piece has that id.
bool ChangeStockCount(std::string& text, int id, int amount);
void AppendPiece(std::string& text, std::string_view piece);

}  // namespace stored_text
