#pragma once
// A world with a recording stand-in for the advertising service: commands the game sends are kept in
// order, and the service's answers are posted as they would arrive, then delivered by a frame.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/publisher/PublisherBridge.h"
#include "tests/support/TestWorld.h"

namespace adstest {

using Command = std::pair<std::string, std::string>;
using Commands = std::vector<Command>;

class RecordingService : public tl::PublisherChannel {
public:
    explicit RecordingService(Commands* sent) : sent_(sent) {}
    std::string_view mode() const override { return "recording"; }
    void Send(std::string_view method, std::string_view parameter) override {
        sent_->emplace_back(std::string(method), std::string(parameter));
    }

private:
    Commands* sent_;
};

struct AdsWorld {
    tl::testing::TestWorld world;
    Commands sent;

    AdsWorld() { tl::PublisherBridge::Of(world.engine()).SetChannel(std::make_unique<RecordingService>(&sent)); }

    // The service calls `handler` with `argument`; it arrives in the next frame.
    void Answer(const std::string& handler, const std::string& argument) {
        tl::PublisherBridge::Of(world.engine()).inbox()->Post(handler, argument);
        world.Step();
    }
    Commands TakeSent() {
        Commands out;
        out.swap(sent);
        return out;
    }
};

}  // namespace adstest
