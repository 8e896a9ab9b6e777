#pragma once
// Pictures fetched from web addresses (native-ad pictures): http and https only, redirects included,
// with a size cap and a time-out. Transfers run on worker threads; finished downloads wait in a queue
// that the main thread drains at the start of each frame's update, where each callback runs.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tl {

class Engine;
struct Texture;

struct ImageDownloadOptions {
    size_t maxBytes = 4 * 1024 * 1024;  // body size cap
    int maxDimension = 4096;            // pixels, either side
    long timeoutMs = 15000;             // whole transfer
    long connectTimeoutMs = 5000;
    long maxRedirects = 3;
};

struct ImageDownloadResult {
    std::string url;
    std::shared_ptr<Texture> texture;  // null on failure
    std::string error;                 // why it failed; empty on success
};

// Fetches and decodes one picture on the calling thread; `cancel` (may be null) aborts the transfer.
ImageDownloadResult FetchImage(const std::string& url, const ImageDownloadOptions& options,
                               const std::atomic<bool>* cancel = nullptr);
// Decodes PNG/JPEG/... bytes into RGBA rows bottom to top; null with `error` set when it is no picture.
std::shared_ptr<Texture> DecodeImage(const uint8_t* data, size_t size, const std::string& name, int maxDimension,
                                     std::string& error);

class ImageDownloader {
public:
    using Callback = std::function<void(const ImageDownloadResult&)>;
    static constexpr int kWorkers = 2;
    static constexpr size_t kMaxQueued = 64;

    ImageDownloader() = default;
    ~ImageDownloader();  // aborts transfers in flight and joins the workers
    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

    // The engine's downloader; the first call hooks its delivery into the frame.
    static ImageDownloader& Of(Engine& engine);

    void SetOptions(const ImageDownloadOptions& options);
    ImageDownloadOptions options() const;

    // Starts a download; `done` runs on the main thread in a later frame (also for a refused request).
    void Download(std::string url, Callback done);
    // Main thread: runs the callbacks of finished downloads.
    void DeliverFinished();
    // Blocks until no transfer is queued or running (finished ones may wait for delivery); false on time-out.
    bool WaitIdle(std::chrono::milliseconds limit);
    size_t waitingCallbacks() const { return callbacks_.size(); }

private:
    struct Job {
        uint64_t id;
        std::string url;
        ImageDownloadOptions options;
    };
    struct Finished {
        uint64_t id;
        ImageDownloadResult result;
    };
    void WorkerLoop();
    void StartWorkers();

    // Main-thread only.
    std::unordered_map<uint64_t, Callback> callbacks_;
    uint64_t nextId_ = 1;
    bool attached_ = false;

    // Shared with the workers.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Finished> finished_;
    int running_ = 0;
    ImageDownloadOptions options_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

}  // namespace tl
