/*
 * Supplies compile-time text constants to pass as the name argument of ClientIdeSystem::Control,
 * and to compare with the operation text pushed back; it holds no state, and each view points at a
 * literal, so it stays valid for the whole run.
 */
#pragma once
// Names of the advertising service's protocol: the commands the game sends and the operations the
// service may push.

#include <string_view>

// The quoted text is what goes out, not the constant's name, so a constant can be renamed freely
// but its text must keep the exact spelling and case.
struct ClientIde {
    static constexpr std::string_view Interstitial = "ADInterstitial";
    // Control keeps a VideoCallback only for this name and TestVideo.
    static constexpr std::string_view Video = "ADShowVideo";
    static constexpr std::string_view NativeNt = "ADShowNativeNt";
    static constexpr std::string_view Native = "ADShowNative";
    static constexpr std::string_view iconNative = "showIconNavtive";
    static constexpr std::string_view HideNative = "ADHideNative";
    static constexpr std::string_view Quit = "ADShowQuit";
    static constexpr std::string_view MoreExciting = "ADShowMoreExciting";
    static constexpr std::string_view Yscl = "YinSiZhengCe";
    static constexpr std::string_view YsclVal = "YinSiZhengCeVal";
    static constexpr std::string_view Alert = "ADShowAlert";
    static constexpr std::string_view Toast = "ADShowTost";
    // Equals "Test" + "ADShowNative", the prefix that the test flag adds, so don't combine this
    // name with that flag.
    static constexpr std::string_view TestNative = "TestADShowNative";
    static constexpr std::string_view TestInterstitial = "TestADInterstitial";
    static constexpr std::string_view TestVideo = "TestADShowVideo";
    static constexpr std::string_view Ready = "onReady";
    static constexpr std::string_view ChannelInfo = "onChannelInfo";
    static constexpr std::string_view Logout = "onLogout";
    static constexpr std::string_view ABPath = "onAbPath";
    static constexpr std::string_view ReqOperate = "onReqOperate";
    static constexpr std::string_view onSideBar = "onShowSideCardView";
    static constexpr std::string_view EnterGame = "onEnterGame";
};

// Operations the service pushes through "callAcceptOperate".
struct JOperate {
    static constexpr std::string_view LBR = "Lucky bag rain";
    static constexpr std::string_view RP = "Random props";
};
