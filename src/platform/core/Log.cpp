/*
 * Turns each message into an entry and hands it to stderr and the registered sinks, on the thread
 * that logs. One mutex guards the sink table and the stderr switch, and stays held while sinks
 * run, so sinks get one entry at a time. Log files and LogCapture are ordinary sinks built on
 * addLogSink.
 */
#include "platform/core/Log.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace ds {
namespace {

struct LogState {
    // Recursive because sinks run under the lock and may themselves log or change the sinks.
    std::recursive_mutex mutex; // workers (encoders, downloads) log too
    // Ordered by id, so sinks run in the order they were added.
    std::map<int, LogSink> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

char levelLetter(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return 'I';
    case LogLevel::Warning: return 'W';
    case LogLevel::Error: return 'E';
    }
    return '?';
}

} // namespace

std::string LogEntry::line() const {
    std::string out;
    out += levelLetter(level);
    out += " doorsight: ";
    if (!context.empty()) out += "[" + context + "] ";
    out += message;
    return out;
}

void logMessage(LogLevel level, std::string_view message, const Object* context) {
    LogEntry entry{level, context ? context->name() : std::string(), std::string(message)};
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "%s\n", entry.line().c_str());
    // copy: a sink may add or remove sinks
    const auto sinks = s.sinks;
    // A sink removed during this pass still gets the current entry; one added gets its first with
    // the next message.
    for (const auto& [id, sink] : sinks) sink(entry);
}

void logInfo(std::string_view message, const Object* context) { logMessage(LogLevel::Info, message, context); }
void logWarning(std::string_view message, const Object* context) { logMessage(LogLevel::Warning, message, context); }
void logError(std::string_view message, const Object* context) { logMessage(LogLevel::Error, message, context); }

int addLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

void setStderrLogging(bool on) {
    std::lock_guard lock(state().mutex);
    state().toStderr = on;
}

bool stderrLogging() {
    std::lock_guard lock(state().mutex);
    return state().toStderr;
}

int addLogFile(const std::string& path) {
    // Shared because a std::function must be copyable and a stream is not; the file closes when
    // the last copy of the sink goes.
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) return -1;
    return addLogSink([file](const LogEntry& e) { *file << e.line() << '\n' << std::flush; });
}

// The sink holds this, which is why a capture cannot be copied. entries_ is declared before id_,
// so it exists before the first entry can arrive.
LogCapture::LogCapture() : id_(addLogSink([this](const LogEntry& e) { entries_.push_back(e); })) {}
// Removal waits for the lock, so a message being delivered on another thread finishes before
// entries_ is destroyed.
LogCapture::~LogCapture() { removeLogSink(id_); }

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.line());
    return out;
}

bool LogCapture::contains(std::string_view line) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.line() == line; });
}

size_t LogCapture::count(LogLevel level) const {
    return std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; });
}

} // namespace ds
