#pragma once
// The game's advertising placements and publisher requests, one call per moment of play, and the
// publisher-language choice between paired Chinese and English texts.

#include <chrono>
#include <string>
#include <string_view>

struct AdShow {
    static void AdCom();          // a dialog panel opens
    static void AdLoad();         // a loading bar starts
    static void AdLoadEnd();      // a loading bar ends
    static void AdWin();          // settings panel, fishing events, levels-mode win
    static void AdLost();         // levels-mode loss
    static void AdLevelChoose();  // the levels panel opens
    static void AdHome();         // the game returns home
    static void AdOther();
    static void AdInGame();       // play resumes
    static void AdInGamePause();
    static void AdStartToGame();
    static void AdPause();        // the pause panel opens

    static void AdAlert(std::string_view ch, std::string_view en);
    static void AdQuit();
    static void AdLogout();
    static void AdYscl();  // show the privacy policy
    static void AdMore();  // more games

    // `ch` when the publisher language is Chinese, else `en`.
    static std::string AdFanYi(std::string_view ch, std::string_view en);
    // Whole calendar days (local time) from `from` to `to`, both cut to their day first.
    static int AdDayDiff(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to);
};
