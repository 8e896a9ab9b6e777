/*
 * Holds the answers between the threads that post them and the one that drains them, in order of
 * arrival. A channel reaches the queue through Answer, which needs Connect to have been called
 * first.
 */
#include "engine/publisher/PublisherChannel.h"

#include "engine/core/Log.h"

namespace tl {

bool PublisherInbox::Post(std::string_view handler, std::string_view argument) {
    if (handler.empty() || handler.size() > kMaxHandlerBytes) {
        Debug::LogError("publisher: a message with a handler name of " + std::to_string(handler.size()) +
                        " bytes was dropped");
        return false;
    }
    if (argument.size() > kMaxArgumentBytes) {
        Debug::LogError("publisher: message " + std::string(handler) + " was dropped: its argument has " +
                        std::to_string(argument.size()) + " bytes, at most " + std::to_string(kMaxArgumentBytes) +
                        " are accepted");
        return false;
    }
    // The checks above read only the arguments and need no lock. The count check and the push
    // share one lock, so several posting threads cannot together exceed kMaxPending.
    std::lock_guard lock(mutex_);
    if (pending_.size() >= kMaxPending) {
        Debug::LogError("publisher: message " + std::string(handler) + " was dropped: " +
                        std::to_string(kMaxPending) + " messages are already waiting");
        return false;
    }
    pending_.push_back({std::string(handler), std::string(argument)});
    return true;
}

std::vector<PublisherMessage> PublisherInbox::TakeAll() {
    std::lock_guard lock(mutex_);
    // The strings are moved out, not copied; clear() then removes the emptied entries while the
    // lock is still held.
    std::vector<PublisherMessage> out(std::make_move_iterator(pending_.begin()),
                                      std::make_move_iterator(pending_.end()));
    pending_.clear();
    return out;
}

size_t PublisherInbox::size() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

bool PublisherChannel::Answer(std::string_view handler, std::string_view argument) {
    if (!inbox_) {
        Debug::LogWarning("publisher: answer " + std::string(handler) + " has no bridge to go to");
        return false;
    }
    return inbox_->Post(handler, argument);
}

}  // namespace tl
