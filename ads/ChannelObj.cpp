/*
 * Translates the service's channel settings into typed values. Two name tables indexed by enum
 * value serve the lookups in both directions. ParseChannelObj reads the JSON into locals, resolves
 * the names through the tables and only then replaces the caller's object, so a caller holds
 * either the complete new settings or its old ones.
 */
#include "ads/ChannelObj.h"

#include <array>

#include "ads/JsonFields.h"
#include "engine/core/Log.h"

namespace {

// The order must match enum Channel because the index is cast to it: "huawei" at index 2 is
// Channel::huawei. A new channel needs the same position in both, and a larger array size.
constexpr std::array<std::string_view, 26> kChannelNames = {
    "Null",        "vivo",         "huawei",     "huawei_o",     "huawei_blank", "test",        "xiaomi",
    "oppo",        "honor",        "honor_o",    "douyin",       "douyin_rpk",   "vivo_rpk",    "vivo_o_rpk",
    "oppo_rpk",    "oppo_o_rpk",   "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk",   "huawei_o_rpk", "honor_rpk",
    "honor_o_rpk", "google",       "g233",       "wx",           "other"};
// Tied to enum Platform in the same way, but here Null is last, at 6. Lookups compare exactly, so
// "WebGL" is found and "webgl" is not.
constexpr std::array<std::string_view, 7> kPlatformNames = {"Android", "Ios", "WebGL", "Rpk", "Ohter", "Pc", "Null"};

}  // namespace

// showLogout comes before showExit here, while ParseChannelObj reads them the other way round.
// With seven bools in a row, swapped arguments would still compile.
ChannelObj::ChannelObj(Channel channel, std::string mail, bool moreGames, bool ysclBtn, bool showMail,
                       bool showAdIcon, bool showLogout, bool showExit, bool showSideCard, Platform platform)
    : initChannel_(channel), mail_(std::move(mail)), moreGames_(moreGames), ysclBtn_(ysclBtn), showMail_(showMail),
      showAdIcon_(showAdIcon), showLogout_(showLogout), showExit_(showExit), showSideCard_(showSideCard),
      platform_(platform) {}

bool ChannelFromName(std::string_view name, Channel& out) {
    for (size_t i = 0; i < kChannelNames.size(); ++i)
        if (kChannelNames[i] == name) {
            // `out` is written only on a match; ParseChannelObj relies on this to keep its Null
            // default for an unknown name.
            out = static_cast<Channel>(i);
            return true;
        }
    return false;
}

bool PlatformFromName(std::string_view name, Platform& out) {
    for (size_t i = 0; i < kPlatformNames.size(); ++i)
        if (kPlatformNames[i] == name) {
            out = static_cast<Platform>(i);
            return true;
        }
    return false;
}

std::string_view ChannelName(Channel c) {
    auto i = static_cast<size_t>(c);
    // Covers values outside the enum too: a negative one turns into a huge size_t and also gives
    // "Null".
    return i < kChannelNames.size() ? kChannelNames[i] : "Null";
}

std::string_view PlatformName(Platform p) {
    auto i = static_cast<size_t>(p);
    return i < kPlatformNames.size() ? kPlatformNames[i] : "Null";
}

bool ParseChannelObj(std::string_view text, ChannelObj& out, std::string& error) {
    adjson::json doc;
    if (!adjson::ParseObject(text, doc, error)) return false;
    std::string channelName, platformName, mail;
    bool moreGames = false, ysclBtn = false, showMail = false, showAdIcon = false, showExit = false,
         showLogout = false, showSideCard = false;
    // The chain stops at the first field that fails, so `error` describes that field and the later
    // ones are not read.
    bool ok = adjson::ReadString(doc, "channelName", channelName, error) &&
              adjson::ReadString(doc, "mail", mail, error) &&
              adjson::ReadBool(doc, "moreGames", moreGames, error) &&
              adjson::ReadBool(doc, "ysclBtn", ysclBtn, error) &&
              adjson::ReadBool(doc, "showMail", showMail, error) &&
              adjson::ReadBool(doc, "showAdIcon", showAdIcon, error) &&
              adjson::ReadBool(doc, "showExit", showExit, error) &&
              adjson::ReadBool(doc, "showLogout", showLogout, error) &&
              adjson::ReadString(doc, "platform", platformName, error) &&
              adjson::ReadBool(doc, "showSideCard", showSideCard, error);
    if (!ok) return false;
    Channel channel = Channel::Null;
    // An empty name stays Null without a warning. An unknown one does not fail the object, so the
    // other settings still take effect.
    if (!channelName.empty() && !ChannelFromName(channelName, channel))
        tl::Debug::LogWarning("channel settings: unknown channel \"" + channelName + "\", using Null");
    Platform platform = Platform::Null;
    if (!platformName.empty() && !PlatformFromName(platformName, platform))
        tl::Debug::LogWarning("channel settings: unknown platform \"" + platformName + "\", using Null");
    out = ChannelObj(channel, std::move(mail), moreGames, ysclBtn, showMail, showAdIcon, showLogout, showExit,
                     showSideCard, platform);
    return true;
}
