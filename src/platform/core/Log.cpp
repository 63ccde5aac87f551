#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogType minimum = LogType::Normal;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Normal: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    return "info";
}

void Log::Info(std::string_view text) { Write(LogType::Normal, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }
void Log::Exception(std::string_view text) { Write(LogType::Exception, text); }

void Log::Write(LogType type, std::string_view text) {
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(State().mutex);
        if (static_cast<int>(type) < static_cast<int>(State().minimum)) return;
        sinks = State().sinks;
    }
    LogLine line{type, std::string(text)};
    for (auto& s : sinks) s->Write(line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}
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

FileLogSink::FileLogSink(const std::string& path) { file_ = std::fopen(path.c_str(), "a"); }
FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}
void FileLogSink::Write(const LogLine& line) {
    if (!file_) return;
    std::lock_guard lock(mutex_);
    std::string s = Decorate(line);
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), file_);
    std::fflush(file_);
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
