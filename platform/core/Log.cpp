/*
 * Each log line goes to the console and the file under one lock, then to the registered sinks
 * under another, in order of their ids. All state sits in one shared object, and LogCapture is a
 * sink that gathers lines for as long as it exists.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace tvm {
namespace {

struct LogState {
    std::mutex mutex;  // the advertising and network layers may log from their own threads
    // Held while sinks run, so that a removed sink is never called afterwards; recursive, so that
    // a sink may itself log.
    std::recursive_mutex sinkMutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    std::ofstream file;
};

LogState& state() {
    // Built on first use, so logging works even during the start-up of other static objects.
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    {
        std::lock_guard lock(s.mutex);
        // The explicit length is needed because a string_view need not end in a null character.
        if (s.console) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(line.size()), line.data());
        if (s.file.is_open()) {
            s.file << '[' << levelName(level) << "] " << line << '\n';
            // Flushed per line so that the latest lines reach the file even if the process then
            // crashes.
            s.file.flush();
        }
    }
    // The first lock is released by now: it isn't recursive, so a sink that logs would otherwise
    // deadlock on it.
    std::lock_guard sinkLock(s.sinkMutex);
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    // An empty path just turns file logging off, which counts as success.
    if (path.empty()) return true;
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}

void Log::setConsole(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.sinkMutex);
    // Ids count up and aren't reused after a removal, so an old id can't remove a newer sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.sinkMutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture()
    : id_(Log::addSink([this](LogLevel, std::string_view line) {
          std::lock_guard lock(mutex_);
          lines_.emplace_back(line);
      })) {}

// Removal waits for sinks running on other threads, so none can touch this object's lines after it
// is gone.
LogCapture::~LogCapture() { Log::removeSink(id_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace tvm
