#pragma once
// The engine log. Game code writes plain, warning and error lines; sinks decide
// where they go (stderr, a file, or a capture that tests read back).
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are dropped unless the minimum is lowered to them (`--log-level debug`).
enum class LogType { Debug = -1, Normal = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogTypeName(LogType type);

struct LogLine {
    LogType type;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text);
    static void Write(LogType type, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
    // Lines below this level are dropped before they reach any sink.
    static void SetMinimumType(LogType type);
    static LogType MinimumType();
};

// Writes "[warning] text" style lines to stderr (plain lines have no prefix).
class StderrLogSink : public LogSink {
public:
    void Write(const LogLine& line) override;
};

// Appends lines to a file, flushing each one so a crash loses nothing. A run
// writes at most maxBytes to the file; past that one last line says so and the
// rest goes to the other sinks only.
class FileLogSink : public LogSink {
public:
    static constexpr std::size_t kDefaultMaxBytes = 8u * 1024u * 1024u;

    explicit FileLogSink(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes);
    ~FileLogSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const LogLine& line) override;

    // Keeps the logs of the last runs: path.(keep-1) is dropped, path.N moves
    // to path.N+1 and path to path.1, so the next run starts a fresh path.
    // keep counts the current run; keep <= 1 just removes the old log.
    static void RotateFiles(const std::string& path, int keep);

private:
    std::FILE* file_ = nullptr;
    std::size_t maxBytes_;
    std::size_t written_ = 0;
    bool full_ = false;
    std::mutex mutex_;
};

// Keeps every line so tests can assert exact texts.
class CaptureLogSink : public LogSink {
public:
    void Write(const LogLine& line) override;
    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
