#pragma once
// The command channel to the publisher's advertising and channel service. Commands go out by method
// name with one text parameter and never wait; the service answers later by naming a handler of the
// game's receiver, with one text argument. Answers may arrive on any thread: they wait in the inbox
// until the main thread drains it (PublisherBridge).

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

struct PublisherMessage {
    std::string handler;   // method of the receiver, e.g. "callMsg"
    std::string argument;
};

// Thread-safe queue of the service's answers, bounded so a flooding service cannot exhaust memory.
class PublisherInbox {
public:
    static constexpr size_t kMaxHandlerBytes = 64;
    static constexpr size_t kMaxArgumentBytes = 64 * 1024;
    static constexpr size_t kMaxPending = 256;

    bool Post(std::string_view handler, std::string_view argument);  // false (logged) when refused
    std::vector<PublisherMessage> TakeAll();
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::deque<PublisherMessage> pending_;
};

class PublisherChannel {
public:
    virtual ~PublisherChannel() = default;

    virtual std::string_view mode() const = 0;  // "none", "desktop", "android"
    // Calls the service's method with its one text parameter.
    virtual void Send(std::string_view method, std::string_view parameter) = 0;
    // Once a frame on the main thread, with the real (unscaled) frame time.
    virtual void Tick(float /*realDeltaSeconds*/) {}

    void Connect(std::shared_ptr<PublisherInbox> inbox) { inbox_ = std::move(inbox); }

protected:
    // The service's answer: handler of the game's receiver and its argument. Any thread.
    bool Answer(std::string_view handler, std::string_view argument);

private:
    std::shared_ptr<PublisherInbox> inbox_;
};

// No service: commands go nowhere and no answer ever comes.
class NullPublisher final : public PublisherChannel {
public:
    std::string_view mode() const override { return "none"; }
    void Send(std::string_view, std::string_view) override {}
};

}  // namespace tl
