#pragma once
// The debug log: one line per event, to stderr and optionally a file. Tests add a sink to see lines.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes one line at the given level to every sink.
    static void write(LogLevel level, std::string_view line);
    /// Shorthands for write().
    static void debug(std::string_view line) { write(LogLevel::Debug, line); }
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }

    /// Also appends every line to this file (empty path: no file). Returns false when it cannot be opened.
    static bool setFile(const std::string& path);
    /// Whether lines also go to stderr (on by default; tests turn it off).
    static void setConsole(bool on);
    /// Adds a sink and returns its id for removeSink().
    static int addSink(Sink sink);
    /// Removes a sink added by addSink().
    static void removeSink(int id);
};

/// Captures log lines while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// Every line written since construction, in order (a copy: other threads may be logging).
    std::vector<std::string> lines() const;
    /// Whether some line contains the text.
    bool contains(std::string_view text) const;

private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace tvm
