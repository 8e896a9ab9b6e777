/*
 * Checks picture downloads against a small HTTP server on this machine. FetchImage is called
 * directly for decoding, size limits, redirects and the error texts, as it returns its result to
 * the caller. ImageDownloader is tested inside a world, where transfers finish in the background
 * and callbacks wait for a frame on the main thread. The limits in TestOptions and the sizes of
 * the routes belong together: changing one can turn a failure case into a success.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/publisher/ImageDownloader.h"
#include "engine/render/Texture.h"
#include "tests/engine/publisher/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

namespace tl {
namespace {

using std::chrono::milliseconds;
using Server = testing::LocalHttpServer;

// Short limits so the too-large and time-out cases stay quick; TL_TEST_DOWNLOAD_TIMEOUT_MS overrides.
ImageDownloadOptions TestOptions() {
    ImageDownloadOptions o;
    // 16384 bytes, below the 20480 byte bodies of the two large routes.
    o.maxBytes = 16 * 1024;
    o.maxDimension = 64;
    o.timeoutMs = 1000;
    if (const char* env = std::getenv("TL_TEST_DOWNLOAD_TIMEOUT_MS")) o.timeoutMs = std::atol(env);
    o.connectTimeoutMs = 1000;
    return o;
}

// A fresh server for each test, with one route for each kind of answer.
struct DownloadFixture : ::testing::Test {
    Server server;
    void SetUp() override {
        server.Route("/fish.png", {200, "image/png", testing::MakePng(4, 2)});
        server.Route("/large.png", {200, "image/png", std::string(20 * 1024, 'x')});
        // Sent without Content-Length, so the client can't refuse it from the header and has to
        // count the bytes as they arrive.
        server.Route("/large-unsized.png", {200, "image/png", std::string(20 * 1024, 'x'), "", false});
        // 65 pixels wide, one over the limit of 64, while the file itself is small enough to pass
        // the byte limit.
        server.Route("/huge-picture.png", {200, "image/png", testing::MakePng(65, 1)});
        server.Route("/page.html", {200, "text/html", "<html>not a picture</html>"});
        server.Route("/empty.png", {200, "image/png", ""});
        // The last flag makes the server hold the connection without answering, which forces the
        // time-out.
        server.Route("/slow.png", {200, "image/png", "", "", true, true});
        server.Route("/moved.png", {302, "text/plain", "", "/fish.png"});
        // This redirect and the next start at an allowed address and lead to another scheme, so
        // checking the first address alone would not stop them.
        server.Route("/to-ftp.png", {302, "text/plain", "", "ftp://127.0.0.1/fish.png"});
        server.Route("/to-file.png", {302, "text/plain", "", "file:///etc/hostname"});
    }
};

TEST_F(DownloadFixture, AServedPictureIsDecodedWithRowsBottomToTop) {
    auto r = FetchImage(server.Url("/fish.png"), TestOptions());
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.texture);
    EXPECT_EQ(r.texture->width, 4);
    EXPECT_EQ(r.texture->height, 2);
    ASSERT_EQ(r.texture->pixels.size(), 4u * 2u * 4u);
    // The first stored row is the picture's bottom row (y = 1 from the top): green 16.
    EXPECT_EQ(r.texture->pixels[1], 16);
    // A row is 4 pixels of 4 bytes, so byte 16 starts the second stored row and +1 is its green.
    // That is the picture's top row, y = 0, so green is 0.
    EXPECT_EQ(r.texture->pixels[4 * 4 + 1], 0);
    // Red is x * 16, so 3 gives 48.
    EXPECT_EQ(r.texture->pixels[3 * 4 + 0], 48);  // x = 3 of that row
    EXPECT_EQ(r.texture->name, server.Url("/fish.png"));
}

TEST_F(DownloadFixture, FailuresGiveNoPictureAndSayWhy) {
    struct Case {
        std::string url;
        const char* reason;
    };
    // The fragments are pieces of the message. "onnect" leaves out the first letter so that it
    // matches with or without a capital; that case relies on nothing listening on port 1.
    const std::vector<Case> cases = {
        {server.Url("/missing.png"), "HTTP 404"},
        {server.Url("/large.png"), "larger than 16384 bytes"},
        {server.Url("/large-unsized.png"), "larger than 16384 bytes"},
        {server.Url("/huge-picture.png"), "at most 64 a side"},
        {server.Url("/page.html"), "not a picture"},
        {server.Url("/empty.png"), "empty"},
        {server.Url("/slow.png"), "timed out"},
        {server.Url("/to-ftp.png"), "only http and https"},
        {server.Url("/to-file.png"), "only http and https"},
        {"file:///etc/hostname", "only http and https"},
        {"ftp://127.0.0.1:1/fish.png", "only http and https"},
        {"gopher://127.0.0.1/", "only http and https"},
        {"", "address is empty"},
        {"http://127.0.0.1:1/refused.png", "onnect"},
    };
    for (const Case& c : cases) {
        auto r = FetchImage(c.url, TestOptions());
        EXPECT_FALSE(r.texture) << c.url;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.url << " -> " << r.error;
    }
}

TEST_F(DownloadFixture, RedirectsBetweenHttpAddressesAreFollowed) {
    // The route answers 302 with the bare path /fish.png, so the client must also resolve it
    // against the server's address.
    auto r = FetchImage(server.Url("/moved.png"), TestOptions());
    EXPECT_TRUE(r.texture) << r.error;
}

TEST_F(DownloadFixture, ResultsArriveOnTheMainThreadInAFrameAndFailuresAreLogged) {
    testing::TestWorld world;
    auto& downloader = ImageDownloader::Of(world.engine());
    downloader.SetOptions(TestOptions());
    LogCapture log;
    std::shared_ptr<Texture> got;
    std::string failure;
    const auto mainThread = std::this_thread::get_id();
    // Both callbacks combine into this with &&, so one call on a wrong thread is enough to make it
    // false.
    bool onMain = true;
    downloader.Download(server.Url("/fish.png"), [&](const ImageDownloadResult& r) {
        got = r.texture;
        onMain = onMain && std::this_thread::get_id() == mainThread;
    });
    downloader.Download(server.Url("/missing.png"), [&](const ImageDownloadResult& r) {
        failure = r.error;
        onMain = onMain && std::this_thread::get_id() == mainThread;
    });
    // Waits for the transfers, not for the callbacks, which still need a frame.
    ASSERT_TRUE(downloader.WaitIdle(milliseconds(5000)));
    EXPECT_FALSE(got);  // nothing is handed over outside a frame
    world.Step();
    EXPECT_TRUE(got);
    EXPECT_EQ(failure, "the server answered HTTP 404");
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(log.Contains("picture download failed: " + server.Url("/missing.png")));
    EXPECT_EQ(downloader.waitingCallbacks(), 0u);
}

TEST_F(DownloadFixture, AnEngineEndingMidDownloadAbortsItAndNeverCallsBack) {
    // Declared outside the block because the callback refers to it and it is read after the world
    // is gone.
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    {
        testing::TestWorld world;
        auto& downloader = ImageDownloader::Of(world.engine());
        auto options = TestOptions();
        options.timeoutMs = 60000;  // only the engine's end stops this one
        downloader.SetOptions(options);
        downloader.Download(server.Url("/slow.png"), [&](const ImageDownloadResult&) { called = true; });
        // Let the transfer reach the server, so the abort happens mid-transfer.
        while (server.requestCount() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::yield();
        world.Step();
    }
    EXPECT_FALSE(called);
    // The download's own limit is 60 s, so finishing within 30 shows that the engine's end cut it
    // off.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(DecodeImage, RejectsGarbage) {
    std::string error;
    // Starts with the first four bytes of the PNG signature and then goes wrong, so a check of the
    // opening bytes alone would accept it.
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    EXPECT_FALSE(DecodeImage(junk, sizeof junk, "junk", 64, error));
    EXPECT_NE(error.find("not a picture"), std::string::npos);
}

}  // namespace
}  // namespace tl
