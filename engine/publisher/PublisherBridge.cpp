/*
 * Passes commands out to the channel and brings its answers back to the game's receiver, both
 * through the per-engine bridge. The inbox belongs to the bridge and is shared with each channel
 * on connecting, so answers already waiting survive a change of channel.
 */
#include "engine/publisher/PublisherBridge.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tl {

PublisherBridge& PublisherBridge::Of(Engine& engine) {
    auto& bridge = engine.Global<PublisherBridge>();
    if (!bridge.attached_) bridge.Attach(engine);
    return bridge;
}

PublisherBridge& PublisherBridge::Current() { return Of(Engine::Current()); }

void PublisherBridge::Attach(Engine& engine) {
    attached_ = true;
    engine.AddSystem(FramePhase::PreUpdate, [this] { Dispatch(); });
    engine.AddSystem(FramePhase::PostLateUpdate, [this, &engine] {
        if (channel_) channel_->Tick(engine.time.unscaledDeltaTime);
    });
}

void PublisherBridge::SetChannel(std::unique_ptr<PublisherChannel> channel) {
    channel_ = std::move(channel);
    if (channel_) channel_->Connect(inbox_);
}

void PublisherBridge::Send(std::string_view method, std::string_view parameter) {
    if (channel_) channel_->Send(method, parameter);
}

// Each call raises the token, even for an empty receiver, so a former owner cannot clear its
// successor: after tokens 1 and 2 were given, ClearReceiver(1) does nothing.
int PublisherBridge::SetReceiver(Receiver receiver) {
    receiver_ = receiver ? std::make_shared<Receiver>(std::move(receiver)) : nullptr;
    return ++receiverToken_;
}

void PublisherBridge::ClearReceiver(int token) {
    if (token == receiverToken_) receiver_.reset();
}

void PublisherBridge::Dispatch() {
    // The inbox is emptied before the first handler runs, so an answer posted by a handler waits
    // for the next Dispatch.
    for (auto& message : inbox_->TakeAll()) {
        auto receiver = receiver_;  // a handler may replace or clear the receiver
        if (!receiver) {
            Debug::LogWarning("publisher: no receiver for " + message.handler + "; the message was dropped");
            continue;
        }
        (*receiver)(message.handler, message.argument);
    }
}

}  // namespace tl
