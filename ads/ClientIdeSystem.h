#pragma once
// Sending a command to the advertising service: the command's name and one text parameter, plus the
// callback that the service's answer will trigger (kept by the receiver). Never waits for an answer.
// The test flag prefixes the name with "Test" (the service's test placements).

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ChannelObj.h"

struct ClientIdeSystem {
    using VideoCallback = std::function<void(bool success)>;
    using ChannelCallback = std::function<void(const ChannelObj&)>;
    using TextCallback = std::function<void(const std::string&)>;
    using PathsCallback = std::function<void(const std::vector<std::string>&)>;

    static void Control(std::string_view name);
    static void Control(std::string_view name, std::string_view parameter);
    static void Control(std::string_view name, int index);
    // (Templates so that a text or a callback never converts to the flag.)
    template <std::same_as<bool> B>
    static void Control(std::string_view name, B test) { Control(name, std::string_view{}, test); }
    template <std::same_as<bool> B>
    static void Control(std::string_view name, std::string_view parameter, B test) { SendTest(name, parameter, test); }
    // The callback is kept only for the video commands ("ADShowVideo", "TestADShowVideo").
    static void Control(std::string_view name, std::string_view parameter, VideoCallback callback);
    template <std::same_as<bool> B>
    static void Control(std::string_view name, std::string_view parameter, B test, VideoCallback callback) {
        SendVideo(TestName(name, test), parameter, std::move(callback));
    }
    // Queued until the next channel settings arrive.
    static void Control(std::string_view name, ChannelCallback callback);
    static void Control(std::string_view name, std::string_view parameter, ChannelCallback callback);
    static void Control(std::string_view name, TextCallback callback);   // the privacy-policy text
    static void Control(std::string_view name, PathsCallback callback);  // resource paths

    static std::string TestName(std::string_view name, bool test);

private:
    static void SendTest(std::string_view name, std::string_view parameter, bool test);
    static void SendVideo(const std::string& name, std::string_view parameter, VideoCallback callback);
};
