#pragma once
// The channel settings the service answers to "onChannelInfo": which publisher buttons the store
// channel allows.

#include <string>
#include <string_view>

enum class Channel : int {
    Null = 0, vivo, huawei, huawei_o, huawei_blank, test, xiaomi, oppo, honor, honor_o, douyin, douyin_rpk,
    vivo_rpk, vivo_o_rpk, oppo_rpk, oppo_o_rpk, xiaomi_rpk, xiaomi_o_rpk, huawei_rpk, huawei_o_rpk, honor_rpk,
    honor_o_rpk, google, g233, wx, other,
};

enum class Platform : int { Android = 0, Ios, WebGL, Rpk, Ohter, Pc, Null };

class ChannelObj {
public:
    ChannelObj() = default;
    ChannelObj(Channel channel, std::string mail, bool moreGames, bool ysclBtn, bool showMail, bool showAdIcon,
               bool showLogout, bool showExit, bool showSideCard, Platform platform);

    Channel initChannel() const { return initChannel_; }
    const std::string& mail() const { return mail_; }  // support e-mail address
    bool moreGames() const { return moreGames_; }
    bool ysclBtn() const { return ysclBtn_; }           // privacy-policy button
    bool showMail() const { return showMail_; }
    bool showAdIcon() const { return showAdIcon_; }
    bool showLogout() const { return showLogout_; }
    bool showExit() const { return showExit_; }
    bool showSideCard() const { return showSideCard_; }
    Platform platform() const { return platform_; }

private:
    Channel initChannel_ = Channel::Null;
    std::string mail_;
    bool moreGames_ = false, ysclBtn_ = false, showMail_ = false, showAdIcon_ = false, showLogout_ = false,
         showExit_ = false, showSideCard_ = false;
    Platform platform_ = Platform::Null;
};

// Names as the service writes them ("huawei_o", "Pc"); false for an unknown name.
bool ChannelFromName(std::string_view name, Channel& out);
bool PlatformFromName(std::string_view name, Platform& out);
std::string_view ChannelName(Channel c);
std::string_view PlatformName(Platform p);

// Reads the service's JSON object (keys "channelName", "mail", "moreGames", "ysclBtn", "showMail",
// "showAdIcon", "showExit", "showLogout", "platform", "showSideCard"). A missing or null key gives Null,
// an empty text or false; an unknown channel or platform name gives Null with a warning. Anything
// else malformed fails with `error` naming the key, and `out` is left alone.
bool ParseChannelObj(std::string_view json, ChannelObj& out, std::string& error);
