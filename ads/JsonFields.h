#pragma once
// Reading the service's JSON records field by field: a missing or null key keeps the default, a
// present key of the wrong type is an error naming it. Numbers must fit a 32-bit int.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace adjson {

using nlohmann::json;

bool ReadBool(const json& object, const char* key, bool& out, std::string& error);
bool ReadInt(const json& object, const char* key, int& out, std::string& error);
bool ReadString(const json& object, const char* key, std::string& out, std::string& error);
bool ReadStringList(const json& object, const char* key, std::vector<std::string>& out, std::string& error);

// Parses text that must hold one JSON object; exceptions stay inside.
bool ParseObject(std::string_view text, json& out, std::string& error);

}  // namespace adjson
