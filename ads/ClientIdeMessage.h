#pragma once
// The receiver of the advertising service's answers: one per run, made on first use, surviving scene
// loads. It keeps the callbacks that pending commands wait on and the last channel settings, and
// routes each answer (handler name, one text argument) to its handler.

#include <functional>
#include <string>
#include <vector>

#include "ads/ChannelObj.h"
#include "engine/core/Component.h"

class ClientIdeMessage : public tl::Component {
public:
    static constexpr const char* kObjectName = "ClientIdeMessage";

    static ClientIdeMessage* Instance();     // the live receiver, or null
    static ClientIdeMessage* GetOrCreate();  // makes the receiver's object when there is none

    std::function<void(bool)> Action;                             // the rewarded-video result
    std::vector<std::function<void(const ChannelObj&)>> ActionCh;  // waiting for channel settings
    std::function<void(const std::string&)> ActionString;          // privacy-policy text
    std::function<void(const std::vector<std::string>&)> ActionAb;  // resource paths

    // The last channel settings.
    Channel initChannel = Channel::Null;
    std::string mail;
    bool moreGames = false, ysclBtn = false, showMail = false, showAdIcon = false, showLogout = false,
         showExit = false, showSideCard = false;
    bool showAdView = false;      // the ad view has something to show (policy, more games or e-mail)
    bool showAdIconView = false;  // ad icons are allowed
    Platform platform = Platform::Null;
    ChannelObj ChannelSettings() const;

    void Awake() override;
    void OnDestroy() override;

    // Routes a service answer to its handler; an unknown handler is logged and dropped.
    bool HandleMessage(const std::string& handler, const std::string& argument);

    // Handlers, by the names the service calls.
    void callMsg(const std::string& result);
    void callFail(const std::string& error);
    void callChannel(const std::string& json);
    void callYSVal(const std::string& text);
    void callAbPath(const std::string& jsonList);
    void abMask(const std::string& any);
    void callAcceptOperate(const std::string& operation);
    void callNaviteData(const std::string& json);
    void callIconNaviteData(const std::string& json);
    void IconSetActive(const std::string& show);
    void hideNavite(const std::string& any);
    void hideIconNavite(const std::string& any);

private:
    void StoreChannel(const ChannelObj& c);
    int bridgeToken_ = 0;
    bool registered_ = false;
};
