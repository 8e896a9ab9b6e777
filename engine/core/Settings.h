#pragma once
// Engine-wide state the game sets: frame rate, quality, fog, screen, audio pause, vibration.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tl {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct SettingsState {
    // Application
    int targetFrameRate = -1;  // -1: as fast as the platform allows
    bool quitRequested = false;
    std::string dataPath;      // the player's data folder
    std::string assetsPath;    // shipped assets (sounds, pictures)
    std::string dataFilesPath; // shipped data files (catalogue, languages, locations)
    std::string systemLanguage = "English";
    char decimalSeparator = '.';  // of the player's number format
    // Quality
    int qualityLevel = 2;
    int vSyncCount = 1;
    std::vector<std::string> qualityNames{"Low", "Medium", "High", "Ultra"};
    // Render settings
    bool fog = false;
    Color fogColor{0.62f, 0.7f, 0.76f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    // Screen
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96.0f;
    int sleepTimeout = -2;  // SleepTimeout::SystemSetting
    // Audio
    bool audioPause = false;
    float audioVolume = 1.0f;
    // Vibration: the platform installs a real one; the default logs.
    std::function<void()> vibrate;
    int vibrationCount = 0;
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void Quit();
    static std::string persistentDataPath();
    static std::string systemLanguage();
};

struct QualitySettings {
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

struct RenderSettings {
    static bool fog();
    static void SetFog(bool on);
};

struct Screen {
    static int width();
    static int height();
    static float dpi();
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

struct AudioListener {
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float v);
};

struct Handheld {
    static void Vibrate();
};

}  // namespace tl
