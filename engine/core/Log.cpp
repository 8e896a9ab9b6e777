/*
 * Sends each log line to stderr and to the registered captures. LogCapture objects add themselves
 * to g_captures when built and leave it when destroyed, both under g_mutex, so Write cannot reach
 * a capture that has already left.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace tl {

namespace {
std::mutex g_mutex;
std::vector<LogCapture*> g_captures;
std::atomic<bool> g_echo{true};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    std::lock_guard lock(g_mutex);
    if (g_echo.load()) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
    // Add takes the capture's own mutex while g_mutex is held. Code holding a capture's mutex must
    // therefore not log, or the two locks could be taken in opposite order.
    for (LogCapture* c : g_captures) c->Add(line);
}

void Log::SetEcho(bool echo) { g_echo = echo; }

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

void LogCapture::Add(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Takes no lock itself, because Count locks mutex_ and std::mutex is not recursive.
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace tl
