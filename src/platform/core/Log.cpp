#include "platform/core/Log.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace ds {
namespace {

struct LogState {
    std::map<int, LogSink> sinks;
    int nextId = 1;
    bool toStderr = true;
    std::vector<std::unique_ptr<std::ofstream>> files;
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
    if (s.toStderr || !s.files.empty()) {
        const std::string line = entry.line();
        if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        for (auto& f : s.files) *f << line << '\n' << std::flush;
    }
    // copy: a sink may add or remove sinks
    const auto sinks = s.sinks;
    for (const auto& [id, sink] : sinks) sink(entry);
}

void logInfo(std::string_view message, const Object* context) { logMessage(LogLevel::Info, message, context); }
void logWarning(std::string_view message, const Object* context) { logMessage(LogLevel::Warning, message, context); }
void logError(std::string_view message, const Object* context) { logMessage(LogLevel::Error, message, context); }

int addLogSink(LogSink sink) {
    LogState& s = state();
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeLogSink(int id) { state().sinks.erase(id); }

void setStderrLogging(bool on) { state().toStderr = on; }

bool addLogFile(const std::string& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*f) return false;
    state().files.push_back(std::move(f));
    return true;
}

LogCapture::LogCapture() : id_(addLogSink([this](const LogEntry& e) { entries_.push_back(e); })) {}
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
