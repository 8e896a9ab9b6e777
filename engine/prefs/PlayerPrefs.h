#pragma once
// The plain preferences store of the current engine, under the names game code uses.

#include <string>
#include <string_view>

namespace tl {

struct PlayerPrefs {
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();  // syncs every write so far to the device; each one was committed when it returned
};

}  // namespace tl
