#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 and an ephemeral port, for download tests. Each route gives a
// canned answer; a "hanging" route holds the connection open until the server stops, so a client's
// time-out can be shown without the test sleeping. Connections are handled on a bounded set of threads.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tl::testing {

class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        std::string contentType = "application/octet-stream";
        std::string body;
        std::string location;       // sent as Location (redirects)
        bool sendLength = true;     // false: the body ends when the connection closes
        bool hang = false;          // send nothing and hold the connection until the server stops
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Route(const std::string& path, Response response);
    std::string Url(std::string_view path) const;
    int port() const { return port_; }
    int requestCount() const { return requests_.load(); }

    static constexpr int kMaxConnections = 16;

private:
    void AcceptLoop();
    void Serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Response> routes_;
    std::vector<std::thread> handlers_;
};

// A small opaque PNG of w x h pixels, its pixel (x, y) from the top-left being (x*16, y*16, 200, 255).
std::string MakePng(int w, int h);

}  // namespace tl::testing
