#pragma once
// The engine's end of the publisher channel: one per engine. Sends the game's commands to the installed
// channel (none installed: they go nowhere) and delivers the service's answers to the game's receiver on
// the main thread, at the start of each frame's update (PreUpdate).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/publisher/PublisherChannel.h"

namespace tl {

class Engine;

class PublisherBridge {
public:
    using Receiver = std::function<void(const std::string& handler, const std::string& argument)>;

    // The engine's bridge; the first call hooks its drain and the channel's tick into the frame.
    static PublisherBridge& Of(Engine& engine);
    static PublisherBridge& Current();

    void SetChannel(std::unique_ptr<PublisherChannel> channel);  // null: no service
    PublisherChannel* channel() const { return channel_.get(); }
    void Send(std::string_view method, std::string_view parameter);

    // One receiver at a time; the token lets only the current one clear itself.
    int SetReceiver(Receiver receiver);
    void ClearReceiver(int token);
    bool hasReceiver() const { return static_cast<bool>(receiver_); }

    const std::shared_ptr<PublisherInbox>& inbox() const { return inbox_; }
    // Delivers every waiting answer to the receiver; answers without a receiver are logged and dropped.
    void Dispatch();

private:
    void Attach(Engine& engine);

    std::shared_ptr<PublisherInbox> inbox_ = std::make_shared<PublisherInbox>();
    std::unique_ptr<PublisherChannel> channel_;
    std::shared_ptr<Receiver> receiver_;
    int receiverToken_ = 0;
    bool attached_ = false;
};

}  // namespace tl
