/*
 * Turns each command into one log line followed by one call to the publisher bridge. The overloads
 * that take a callback first park it on the receiver object, made on demand, and send only
 * afterwards. Video, text and path callbacks have a single slot each, so a newer one replaces the
 * one still waiting, while channel callbacks queue up.
 */
#include "ads/ClientIdeSystem.h"

#include "ads/ClientIde.h"
#include "ads/ClientIdeMessage.h"
#include "engine/core/Log.h"
#include "engine/publisher/PublisherBridge.h"

namespace {

constexpr std::string_view kCommandColour = "#005aff";
constexpr std::string_view kAnswerColour = "#fbff00";  // commands whose answer is data, not a result

void Send(std::string_view name, std::string_view parameter, std::string_view colour) {
    tl::Debug::Log("<color=" + std::string(colour) + "> ============== Cell: " + std::string(name) +
                   " , parame: " + std::string(parameter) + " ============ </color>");
    tl::PublisherBridge::Current().Send(name, parameter);
}

// Compares the final name, after any "Test" prefix has been added, so both spellings have to be
// listed.
bool IsVideo(std::string_view name) { return name == ClientIde::Video || name == ClientIde::TestVideo; }

}  // namespace

std::string ClientIdeSystem::TestName(std::string_view name, bool test) {
    // With the flag set, "ADShowVideo" becomes "TestADShowVideo"; without it the name passes
    // through unchanged.
    return test ? "Test" + std::string(name) : std::string(name);
}

void ClientIdeSystem::Control(std::string_view name) { Send(name, "", kCommandColour); }

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter) {
    Send(name, parameter, kCommandColour);
}

void ClientIdeSystem::Control(std::string_view name, int index) {
    Send(name, std::to_string(index), kCommandColour);
}

void ClientIdeSystem::SendTest(std::string_view name, std::string_view parameter, bool test) {
    Send(TestName(name, test), parameter, kCommandColour);
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter, VideoCallback callback) {
    SendVideo(std::string(name), parameter, std::move(callback));
}

void ClientIdeSystem::SendVideo(const std::string& name, std::string_view parameter, VideoCallback callback) {
    // Stored before the send, so an answer that arrives during the call already finds its
    // callback. For a name that is not a video command the callback is dropped, yet the command
    // still goes out. An empty callback leaves the previously stored one in place.
    if (IsVideo(name) && callback) ClientIdeMessage::GetOrCreate()->Action = std::move(callback);
    Send(name, parameter, kCommandColour);
}

void ClientIdeSystem::Control(std::string_view name, ChannelCallback callback) {
    Control(name, std::string_view{}, std::move(callback));
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter, ChannelCallback callback) {
    // An empty callback is not queued, so the queue gets no entry from here that cannot be called.
    if (callback) ClientIdeMessage::GetOrCreate()->ActionCh.push_back(std::move(callback));
    Send(name, parameter, kAnswerColour);
}

void ClientIdeSystem::Control(std::string_view name, TextCallback callback) {
    if (callback) ClientIdeMessage::GetOrCreate()->ActionString = std::move(callback);
    Send(name, "", kAnswerColour);
}

void ClientIdeSystem::Control(std::string_view name, PathsCallback callback) {
    if (callback) ClientIdeMessage::GetOrCreate()->ActionAb = std::move(callback);
    Send(name, "", kAnswerColour);
}
