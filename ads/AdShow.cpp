/*
 * Turns moments of play into ClientIdeSystem::Control calls: the placement methods send a native
 * ad request with a fixed code, and the publisher methods send a request kind of their own.
 * Nothing is kept between calls. The text choice and the day count at the end are helpers that
 * send nothing.
 */
#include "ads/AdShow.h"

#include <ctime>

#include "ads/AdServices.h"
#include "ads/ClientIde.h"
#include "ads/ClientIdeSystem.h"

void AdShow::AdCom() { ClientIdeSystem::Control(ClientIde::Native, "101"); }
void AdShow::AdLoad() { ClientIdeSystem::Control(ClientIde::Native, "102"); }
void AdShow::AdLoadEnd() { ClientIdeSystem::Control(ClientIde::Native, "144"); }
void AdShow::AdWin() { ClientIdeSystem::Control(ClientIde::Native, "103", true); }
void AdShow::AdLost() { ClientIdeSystem::Control(ClientIde::Native, "104", true); }
void AdShow::AdLevelChoose() { ClientIdeSystem::Control(ClientIde::Native, "105"); }
void AdShow::AdHome() { ClientIdeSystem::Control(ClientIde::Native, "106"); }
void AdShow::AdOther() { ClientIdeSystem::Control(ClientIde::Native, "107"); }
void AdShow::AdInGame() { ClientIdeSystem::Control(ClientIde::Native, "108"); }
void AdShow::AdInGamePause() { ClientIdeSystem::Control(ClientIde::Native, "109"); }
void AdShow::AdStartToGame() { ClientIdeSystem::Control(ClientIde::Native, "110"); }

void AdShow::AdPause() {
    // The same code as AdCom, followed by a separate interstitial request.
    ClientIdeSystem::Control(ClientIde::Native, "101");
    ClientIdeSystem::Control(ClientIde::Interstitial, true);
}

void AdShow::AdAlert(std::string_view ch, std::string_view en) {
    ClientIdeSystem::Control(ClientIde::Alert, AdFanYi(ch, en));
}

void AdShow::AdQuit() { ClientIdeSystem::Control(ClientIde::Quit); }
void AdShow::AdLogout() { ClientIdeSystem::Control(ClientIde::Logout); }
void AdShow::AdYscl() { ClientIdeSystem::Control(ClientIde::Yscl); }
void AdShow::AdMore() { ClientIdeSystem::Control(ClientIde::MoreExciting); }

std::string AdShow::AdFanYi(std::string_view ch, std::string_view en) {
    // The chosen text is copied, so the result outlives the views passed in.
    return std::string(AdServices::Current().Chinese() ? ch : en);
}

// From 23:50 to 00:10 the next day gives 1, although only 20 minutes pass. An earlier `to` day
// gives a negative count.
int AdShow::AdDayDiff(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to) {
    auto localDay = [](std::chrono::system_clock::time_point t) {
        std::time_t tt = std::chrono::system_clock::to_time_t(t);
        std::tm tm{};
        localtime_r(&tt, &tm);
        using namespace std::chrono;
        // tm counts years from 1900 and months from 0. Subtracting calendar dates instead of
        // dividing seconds keeps a 23- or 25-hour day at a clock change counting as one.
        return sys_days(year(tm.tm_year + 1900) / month(static_cast<unsigned>(tm.tm_mon + 1)) /
                        day(static_cast<unsigned>(tm.tm_mday)));
    };
    return static_cast<int>((localDay(to) - localDay(from)).count());
}
