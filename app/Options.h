#pragma once
// Command-line options of the tightlines executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    std::string dataDir;          // the player's data folder; empty: the XDG data folder
    bool headless = false;        // no window, no GL
    int frames = -1;              // stop after this many frames; -1: run until quit
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string scene;            // start in this scene instead of the start chain
    bool dumpSave = false;        // print both stores as JSON and exit
    std::string screenshot;       // render offscreen and write a PNG after the last frame
    int language = -1;            // force a language id
    std::string publisherLanguage;  // "zh" or "en"
    std::string publisher = "desktop";  // "none" or "desktop"
    bool debugKeys = false;       // desktop stand-in service pushes on F5-F8
    bool help = false;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// $XDG_DATA_HOME/tightlines, else ~/.local/share/tightlines.
std::string DefaultDataDir();
