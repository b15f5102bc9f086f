#pragma once
// The platform log: logcat-like lines "I doorsight: [Context] message" on the attached sinks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string context; // name of the context object, empty when none
    std::string message;
    std::string line() const; // formatted as the sinks write it
};

void logInfo(std::string_view message, const Object* context = nullptr);
void logWarning(std::string_view message, const Object* context = nullptr);
void logError(std::string_view message, const Object* context = nullptr);
void logMessage(LogLevel level, std::string_view message, const Object* context = nullptr);

using LogSink = std::function<void(const LogEntry&)>;
int addLogSink(LogSink sink); // returns an id for removeLogSink
void removeLogSink(int id);
void setStderrLogging(bool on); // on by default
bool stderrLogging();
int addLogFile(const std::string& path); // a sink appending lines to the file; -1 when it cannot be opened

// Collects every entry while alive; for tests and the headless runner.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> lines() const;
    bool contains(std::string_view line) const; // exact formatted line
    size_t count(LogLevel level) const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int id_;
};

} // namespace ds
