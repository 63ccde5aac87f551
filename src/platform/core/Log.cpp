/*
 * Passes each log line to a shared list of sinks and implements the sinks for stderr, a file and
 * memory. The helpers named after a level funnel into Log::Write, which drops lines under the
 * minimum, copies the sink list under one mutex and calls the sinks after releasing it. The stderr
 * and file sinks share one line format, while the capture sink stores lines undecorated. The file
 * and capture sinks guard their state with a mutex of their own, because several threads can be
 * inside the same sink at once.
 */
#include "platform/core/Log.h"

#include <filesystem>

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogType minimum = LogType::Normal;
};
// Built on first use, so a log call from another file's static initialiser still finds a ready
// mutex and list.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Debug: return "debug";
        case LogType::Normal: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    return "info";
}

void Log::Debug(std::string_view text) { Write(LogType::Debug, text); }
void Log::Info(std::string_view text) { Write(LogType::Normal, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }
void Log::Exception(std::string_view text) { Write(LogType::Exception, text); }

void Log::Write(LogType type, std::string_view text) {
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(State().mutex);
        if (static_cast<int>(type) < static_cast<int>(State().minimum)) return;
        // The copied shared pointers keep each sink alive through this call even if it is removed
        // meanwhile, and let a sink log or change the list without locking this mutex twice. A
        // sink just removed may still get this line.
        sinks = State().sinks;
    }
    LogLine line{type, std::string(text)};
    for (auto& s : sinks) s->Write(line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}
// Compares pointers, so a sink added twice loses both entries and one that was never added changes
// nothing.
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Log::ClearSinks() {
    std::lock_guard lock(State().mutex);
    State().sinks.clear();
}
void Log::SetMinimumType(LogType type) {
    std::lock_guard lock(State().mutex);
    State().minimum = type;
}
LogType Log::MinimumType() {
    std::lock_guard lock(State().mutex);
    return State().minimum;
}

static std::string Decorate(const LogLine& line) {
    if (line.type == LogType::Normal) return line.text;
    return std::string("[") + LogTypeName(line.type) + "] " + line.text;
}

void StderrLogSink::Write(const LogLine& line) {
    std::string s = Decorate(line);
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), stderr);
}

FileLogSink::FileLogSink(const std::string& path, std::size_t maxBytes) : maxBytes_(maxBytes) {
    file_ = std::fopen(path.c_str(), "a");
}
FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}
void FileLogSink::Write(const LogLine& line) {
    if (!file_) return;
    std::lock_guard lock(mutex_);
    if (full_) return;
    std::string s = Decorate(line);
    s.push_back('\n');
    // Counts the prefix, the newline and this sink's own writes, not what the file already held.
    // With a limit of 100 and 90 written, a 10-byte line still fits; an 11-byte one is replaced by
    // the notice, and later lines are dropped however short.
    if (written_ + s.size() > maxBytes_) {
        full_ = true;
        s = "[warning] The log file reached its limit of " + std::to_string(maxBytes_) +
            " bytes; the rest of this run is not written to it\n";
    }
    std::fwrite(s.data(), 1, s.size(), file_);
    std::fflush(file_);
    written_ += s.size();
}

void FileLogSink::RotateFiles(const std::string& path, int keep) {
    std::error_code ec;
    auto numbered = [&](int n) { return std::filesystem::path(path + "." + std::to_string(n)); };
    if (keep <= 1) {
        std::filesystem::remove(path, ec);
        return;
    }
    std::filesystem::remove(numbered(keep - 1), ec);
    // Goes from the oldest down so that each target name is already free. With keep at 4, .3 is
    // removed, .2 becomes .3, .1 becomes .2 and path becomes .1.
    for (int n = keep - 2; n >= 1; --n)
        if (std::filesystem::exists(numbered(n), ec)) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, numbered(1), ec);
}

void CaptureLogSink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}
std::vector<LogLine> CaptureLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}
std::vector<std::string> CaptureLogSink::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}
bool CaptureLogSink::Contains(std::string_view text) const { return Count(text) > 0; }
// Matches the whole text, not a part of it, and without the level prefix.
int CaptureLogSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}
void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
