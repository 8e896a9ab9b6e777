/*
 * Answers HTTP requests from a table of routes, for tests that need a real connection. One thread
 * accepts connections and starts a handler thread for each; the handler reads the request head,
 * copies the matching route and sends it. The mutex guards the routes and the handler list, and
 * the stop flag with its condition variable ends the loops and releases hanging connections.
 * MakePng builds the pictures to serve.
 */
#include "tests/engine/publisher/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <cstring>

namespace tl::testing {

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    assert(listenFd_ >= 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so servers in parallel test runs do not collide.
    addr.sin_port = 0;
    // In a build without asserts rc is not read, hence the attribute.
    [[maybe_unused]] int rc = ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    assert(rc == 0);
    rc = ::listen(listenFd_, kMaxConnections);
    assert(rc == 0);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    // The chosen port is known only after the bind and comes back in network byte order.
    port_ = ntohs(addr.sin_port);
    // Started last, since the loop uses the listening socket at once.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        // The flag is set under the mutex so that a hanging handler can't test it, miss the
        // notification and then wait for ever.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    // Joined before the handlers because this thread is the one that adds to their list.
    acceptThread_.join();
    for (auto& h : handlers_) h.join();
    ::close(listenFd_);
}

void LocalHttpServer::Route(const std::string& path, Response response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::AcceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waits at most 20 ms at a time, so a stop is noticed soon even when no client connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Finished handlers stay in the list until the destructor, so this limits the connections
        // over the server's whole life: the 17th is closed unanswered.
        if (static_cast<int>(handlers_.size()) >= kMaxConnections) {
            ::close(fd);  // bounded: a test never needs more
            continue;
        }
        handlers_.emplace_back([this, fd] { Serve(fd); });
    }
}

namespace {
void SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL
        // turns a closed connection into an error return, where a SIGPIPE would end the test
        // process.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return;  // the client went away (e.g. it refused an oversized body)
        data.remove_prefix(static_cast<size_t>(n));
    }
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}
}  // namespace

void LocalHttpServer::Serve(int fd) {
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the request head. The size limit and the stop flag end
    // the loop for a client that does not send one.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192 && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    // Counted before any answer, so a test can wait until even a hanging request has arrived.
    ++requests_;
    std::string path;
    // The path lies between the first two spaces: in "GET /fish.png HTTP/1.1" they are at 3 and
    // 13, which leaves 13 - 3 - 1 = 9 characters.
    if (auto sp = request.find(' '); sp != std::string::npos) {
        auto sp2 = request.find(' ', sp + 1);
        path = request.substr(sp + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp - 1);
    }
    // A copy, so the lock is not held while sending.
    Response r;
    {
        std::lock_guard lock(mutex_);
        auto it = routes_.find(path);
        if (it == routes_.end()) r = Response{404, "text/plain", "no such route", "", true, false};
        else r = it->second;
    }
    if (r.hang) {
        // The wait gives up the mutex while it sleeps, so other handlers can still look up routes.
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stop_.load(); });
        ::close(fd);
        return;
    }
    std::string head = "HTTP/1.0 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
    head += "Content-Type: " + r.contentType + "\r\n";
    if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
    if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    SendAll(fd, head);
    SendAll(fd, r.body);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

// Colours follow the position, so a test can tell rows and columns apart. x * 16 is cut to a byte
// and starts again from 0 at x = 16.
std::string MakePng(int w, int h) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = &rgba[static_cast<size_t>((y * w + x) * 4)];
            px[0] = static_cast<unsigned char>(x * 16);
            px[1] = static_cast<unsigned char>(y * 16);
            px[2] = 200;
            px[3] = 255;
        }
    std::string out;
    // Appends, because the writer may hand over its output in more than one piece.
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size));
    };
    stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

}  // namespace tl::testing
