#pragma once
// Reads the catalogue from its JSON data file and checks the shape the game relies on.
// Keys are the record field names; omitted optional fields keep their defaults; an unknown key or a
// value of the wrong type is an error naming its path (e.g. "game_rods[2].Tenson").

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Catalogue.h"

// Parses and validates; on failure `out` is left as it was and `error` says what and where.
bool ParseCatalogue(std::string_view jsonText, Catalogue& out, std::string& error);

// Reads the file, then ParseCatalogue; a failure is also logged.
bool LoadCatalogue(const std::filesystem::path& file, Catalogue& out, std::string& error);

// Checks ids, references and values; every broken rule is one line of `error`, naming the entry.
bool ValidateCatalogue(const Catalogue& catalogue, std::string& error);
