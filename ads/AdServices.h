#pragma once
// What the advertising bridge needs from the game's shell, which itself builds on the bridge: the
// publisher language and the app-store page. The shell fills these in when it starts; the defaults
// keep the bridge usable on its own. One set per engine.

#include <functional>
#include <string>

struct AdServices {
    std::function<bool()> isChinese;                      // publisher language is Chinese
    std::function<void(const std::string& url)> openUrl;  // the device's browser or app store
    std::string rateUrl = "https://play.google.com/store/apps/details?id=com.tightlines.fishing";

    static AdServices& Current();
    bool Chinese() const;                        // default: the device language is Chinese
    void OpenUrl(const std::string& url) const;  // default: logged
};
