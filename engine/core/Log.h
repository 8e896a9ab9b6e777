#pragma once
// Engine log: one stream of diagnostic lines; tests capture it to assert on what was said.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);  // thread-safe
    static void SetEcho(bool echo);                            // print to stderr (on by default)
};

// Records every line written while it lives (on any thread). Nested captures each see all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;       // any line containing the fragment
    int Count(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Add(const LogLine& line);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

// The familiar names used across game code.
struct Debug {
    static void Log(std::string_view text) { tl::Log::Write(LogLevel::Info, text); }
    static void LogWarning(std::string_view text) { tl::Log::Write(LogLevel::Warning, text); }
    static void LogError(std::string_view text) { tl::Log::Write(LogLevel::Error, text); }
};

}  // namespace tl
