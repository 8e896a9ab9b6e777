/*
 * Tests the bridge between the game and a publisher without a real publisher. Answers are posted
 * to the inbox, from whatever thread, and wait there until the world steps a frame, when the
 * bridge passes them to its current receiver. The tests cover that order and thread, the inbox
 * limits, and what happens with no receiver, a replaced receiver or no channel.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/publisher/PublisherBridge.h"
#include "tests/support/TestWorld.h"

namespace tl {
namespace {

using Received = std::vector<std::pair<std::string, std::string>>;

// Members depend on their order: the bridge comes from the world's engine, and the receiver set by
// the token's initializer writes into the list declared before it.
struct BridgeFixture : ::testing::Test {
    testing::TestWorld world;
    PublisherBridge& bridge = PublisherBridge::Of(world.engine());
    Received received;
    int token = bridge.SetReceiver([this](const std::string& h, const std::string& a) { received.emplace_back(h, a); });
};

TEST_F(BridgeFixture, AnswersWaitForTheNextFrameAndArriveInOrder) {
    bridge.inbox()->Post("callMsg", "ok");
    bridge.inbox()->Post("callChannel", "{}");
    EXPECT_TRUE(received.empty());  // never delivered on the posting call
    world.Step();
    EXPECT_EQ(received, (Received{{"callMsg", "ok"}, {"callChannel", "{}"}}));
    // A second frame must add nothing, which shows that delivered answers have left the inbox.
    world.Step();
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(BridgeFixture, AnswersFromOtherThreadsAreDeliveredOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id deliveredOn;
    // Takes the place of the fixture's receiver, so this answer does not reach the shared list.
    bridge.SetReceiver([&](const std::string&, const std::string&) { deliveredOn = std::this_thread::get_id(); });
    // The thread gets the inbox itself and does not touch the bridge.
    std::thread service([inbox = bridge.inbox()] { inbox->Post("callMsg", "from the service thread"); });
    // Joined before the frame, so the answer is certainly posted by then.
    service.join();
    world.Step();
    EXPECT_EQ(deliveredOn, mainThread);
}

TEST_F(BridgeFixture, RefusesOversizedAndNamelessMessagesAndAFlood) {
    LogCapture log;
    EXPECT_FALSE(bridge.inbox()->Post("callNaviteData", std::string(PublisherInbox::kMaxArgumentBytes + 1, 'x')));
    EXPECT_TRUE(log.Contains("callNaviteData was dropped"));
    EXPECT_FALSE(bridge.inbox()->Post("", "x"));
    EXPECT_FALSE(bridge.inbox()->Post(std::string(PublisherInbox::kMaxHandlerBytes + 1, 'h'), "x"));
    // Exactly at the limit is still accepted. This message takes the first place in the queue, so
    // the loop below starts at 1 to fill the rest.
    EXPECT_TRUE(bridge.inbox()->Post("callMsg", std::string(PublisherInbox::kMaxArgumentBytes, 'x')));
    for (size_t i = 1; i < PublisherInbox::kMaxPending; ++i) EXPECT_TRUE(bridge.inbox()->Post("callMsg", "1"));
    EXPECT_FALSE(bridge.inbox()->Post("callMsg", "one too many"));
    world.Step();
    // The refused messages took up no room, and those accepted arrive together in one frame.
    EXPECT_EQ(received.size(), PublisherInbox::kMaxPending);
}

TEST_F(BridgeFixture, WithoutAReceiverAnswersAreLoggedAndDropped) {
    LogCapture log;
    bridge.ClearReceiver(token);
    bridge.inbox()->Post("callMsg", "ok");
    // The frame runs with no receiver, and that is when the answer is lost; one set afterwards
    // gets nothing.
    world.Step();
    EXPECT_TRUE(log.Contains("no receiver for callMsg"));
    bridge.SetReceiver([this](const std::string& h, const std::string& a) { received.emplace_back(h, a); });
    world.Step();
    EXPECT_TRUE(received.empty());  // dropped, not kept for a later receiver
}

TEST_F(BridgeFixture, AStaleTokenDoesNotClearTheNewReceiver) {
    int second = bridge.SetReceiver([this](const std::string& h, const std::string&) { received.emplace_back(h, "2"); });
    // The token names the first receiver, which has been replaced, so this call must change
    // nothing.
    bridge.ClearReceiver(token);  // the first receiver going away late
    EXPECT_TRUE(bridge.hasReceiver());
    bridge.ClearReceiver(second);
    EXPECT_FALSE(bridge.hasReceiver());
}

TEST(PublisherBridge, WithoutAChannelCommandsGoNowhere) {
    testing::TestWorld world;
    auto& bridge = PublisherBridge::Of(world.engine());
    bridge.Send("ADShowVideo", "Coins");
    // Before this line the bridge has no channel at all; after it, one that does nothing. Neither
    // may cause an answer.
    bridge.SetChannel(std::make_unique<NullPublisher>());
    bridge.Send("ADShowVideo", "Coins");
    world.Step(3);
    EXPECT_EQ(bridge.inbox()->size(), 0u);
}

TEST(PublisherBridge, EachEngineHasItsOwnBridge) {
    testing::TestWorld a;
    auto& bridgeA = PublisherBridge::Of(a.engine());
    // Both worlds are alive together, so the addresses can't be equal through reuse of memory.
    testing::TestWorld b;
    auto& bridgeB = PublisherBridge::Of(b.engine());
    EXPECT_NE(&bridgeA, &bridgeB);
}

}  // namespace
}  // namespace tl
