/*
 * Downloads pictures on worker threads and hands the decoded textures to callbacks during the
 * engine's PreUpdate phase. Download stores the callback under an id and queues a job; a worker
 * runs FetchImage on it and puts the result in finished_, from which DeliverFinished calls the
 * callback. The queues, options_ and running_ are guarded by mutex_. callbacks_ and nextId_ are
 * used without it, so Download and DeliverFinished must be called on the same thread.
 */
#include "engine/publisher/ImageDownloader.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace tl {

namespace {

std::once_flag g_curlInit;  // libcurl's process-wide set-up, before any transfer thread

std::string StbReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown format";
}

// State of one download, shared by the libcurl callbacks below. It lives on FetchImage's stack,
// which is enough because curl_easy_perform blocks until the transfer is over.
struct Transfer {
    std::vector<uint8_t> body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Enforces the size limit on the bytes that really arrive, since a server need not announce a
// length. With a limit of 1000 and 900 bytes held, a chunk of 100 is taken and one of 101 is
// refused.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.insert(t->body.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
    return n;
}

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK. A null cancel flag means
// the transfer cannot be cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(const uint8_t* data, size_t size, const std::string& name, int maxDimension,
                                     std::string& error) {
    // stb takes the length as an int, so larger sizes must be refused before the cast.
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        error = size == 0 ? "the body is empty" : "the body is too large to decode";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    const int len = static_cast<int>(size);
    // Reads only the header, so an oversized picture is turned down before memory for its pixels
    // is allocated.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        error = "not a picture (" + StbReason() + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > maxDimension || h > maxDimension) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, at most " +
                std::to_string(maxDimension) + " a side are accepted";
        return nullptr;
    }
    // The final 4 forces four channels whatever the file holds, which the row size of w * 4 below
    // relies on; channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) {
        error = "the picture could not be decoded (" + StbReason() + ")";
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->width = w;
    tex->height = h;
    const size_t row = static_cast<size_t>(w) * 4;
    tex->pixels.resize(row * static_cast<size_t>(h));
    // For a height of 3, source row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < h; ++y)  // stb gives rows top to bottom, textures keep them bottom to top
        std::memcpy(tex->pixels.data() + row * static_cast<size_t>(h - 1 - y), pixels + row * static_cast<size_t>(y),
                    row);
    stbi_image_free(pixels);
    return tex;
}

ImageDownloadResult FetchImage(const std::string& url, const ImageDownloadOptions& options,
                               const std::atomic<bool>* cancel) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    ImageDownloadResult result;
    result.url = url;
    if (url.empty()) {
        result.error = "the address is empty";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the transfer could not be set up";
        return result;
    }
    Transfer transfer;
    transfer.maxBytes = options.maxBytes;
    transfer.cancel = cancel;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so they need the same limit on schemes as the first address.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    // The connect limit never exceeds the total: 10000 with a total of 5000 becomes 5000.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(options.connectTimeoutMs, options.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // Keeps libcurl from using signals for timeouts, which does not work with transfers on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // libcurl leaves the progress callback off by default; without this line the cancel flag would
    // not be looked at.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TightLines/1");

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // Tested first because a refusal by WriteBody comes back as a plain write error, which the
    // general branch would report less clearly.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the picture is larger than " + std::to_string(options.maxBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "the download was cancelled";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        result.error = "only http and https addresses are fetched (" +
                       std::string(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code)) + ")";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = "the download timed out after " + std::to_string(options.timeoutMs) + " ms";
    } else if (code != CURLE_OK) {
        // errorBuffer may stay empty on a failure, so the generic text for the code is the
        // fallback.
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else if (status < 200 || status >= 300) {
        // libcurl counts an HTTP error such as 404 as a successful transfer, so the status needs
        // its own check before the body is decoded.
        result.error = "the server answered HTTP " + std::to_string(status);
    } else {
        result.texture = DecodeImage(transfer.body.data(), transfer.body.size(), url, options.maxDimension,
                                     result.error);
    }
    return result;
}

// ---- downloader ----

ImageDownloader& ImageDownloader::Of(Engine& engine) {
    auto& d = engine.Global<ImageDownloader>();
    // Registers the delivery step once, however often Of is called. The system keeps a reference
    // to d, so d must outlive its last run.
    if (!d.attached_) {
        d.attached_ = true;
        engine.AddSystem(FramePhase::PreUpdate, [&d] { d.DeliverFinished(); });
    }
    return d;
}

ImageDownloader::~ImageDownloader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to wait cannot miss it. The flag also serves
        // as FetchImage's cancel flag, which stops running transfers.
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Joined without holding the lock, because a finishing worker needs it once more.
    for (auto& w : workers_) w.join();
}

void ImageDownloader::SetOptions(const ImageDownloadOptions& options) {
    std::lock_guard lock(mutex_);
    options_ = options;
}

ImageDownloadOptions ImageDownloader::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

void ImageDownloader::StartWorkers() {
    // Called with mutex_ held; the threads start with the first queued job.
    if (!workers_.empty()) return;
    for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void ImageDownloader::Download(std::string url, Callback done) {
    const uint64_t id = nextId_++;
    callbacks_[id] = std::move(done);
    std::lock_guard lock(mutex_);
    if (jobs_.size() >= kMaxQueued) {
        // A full queue is reported through finished_, so the callback still runs from
        // DeliverFinished and not inside this call.
        finished_.push_back({id, {url, nullptr, "too many downloads are waiting"}});
        return;
    }
    // The job takes a copy of the options, so a later SetOptions does not affect it.
    jobs_.push_back({id, std::move(url), options_});
    StartWorkers();
    wake_.notify_one();
}

void ImageDownloader::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted under the same lock that removes the job; otherwise WaitIdle could see an
            // empty queue and no running work while a job is in hand.
            ++running_;
        }
        ImageDownloadResult result = FetchImage(job.url, job.options, &stop_);
        {
            std::lock_guard lock(mutex_);
            --running_;
            // Stored in the same locked step as the decrement, so the result is in place by the
            // time WaitIdle sees the worker as idle.
            if (!stop_) finished_.push_back({job.id, std::move(result)});
        }
        idle_.notify_all();
    }
}

void ImageDownloader::DeliverFinished() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        // Takes the whole batch so that callbacks run without the lock; one that calls Download
        // would otherwise block on mutex_.
        ready.swap(finished_);
    }
    for (auto& f : ready) {
        auto it = callbacks_.find(f.id);
        if (it == callbacks_.end()) continue;
        Callback done = std::move(it->second);
        // Erased before the call, because the callback may add entries to callbacks_ by starting
        // another download.
        callbacks_.erase(it);
        if (!f.result.error.empty())
            Debug::LogWarning("picture download failed: " + f.result.url + ": " + f.result.error);
        if (done) done(f.result);
    }
}

// Returns false if the limit passes first. True means the transfers are done, not that callbacks
// have run; that still takes DeliverFinished.
bool ImageDownloader::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return jobs_.empty() && running_ == 0; });
}

}  // namespace tl
