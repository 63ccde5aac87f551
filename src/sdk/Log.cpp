/*
 * Filters SDK log lines by level and passes them to the engine log. Each levelled call compares
 * its level with the one held by the singleton, and builds the text only when it passes. Editor
 * and the two Exception calls skip that test, so they write at any level.
 */
#include "sdk/Log.h"

#include "platform/core/Log.h"

namespace Kelm::Components {
namespace {
// Lower numbers are more severe: at Warning (1), Error (0) and Warning pass while Info (2) and
// Debug (3) are dropped.
bool Emits(LogLevel needed) { return static_cast<int>(Log::Instance()._level) >= static_cast<int>(needed); }
}  // namespace

std::string Log::Format(std::string_view levelText, std::string_view tag, std::string_view message) {
    std::string line;
    // The fixed characters come to 9, so 10 leaves one spare and the appends need no second
    // allocation.
    line.reserve(levelText.size() + tag.size() + message.size() + 10);
    line += '[';
    line += levelText;
    line += "]Kelm/";
    line += tag;
    line += ": ";
    line += message;
    return line;
}

void Log::Error(std::string_view message, std::string_view tag) {
    if (Emits(LogLevel::Error)) engine::Log::Error(Format("ERROR", tag, message));
}
void Log::Warn(std::string_view message, std::string_view tag) {
    if (Emits(LogLevel::Warning)) engine::Log::Warning(Format("WARN", tag, message));
}
void Log::Info(std::string_view message, std::string_view tag) {
    if (Emits(LogLevel::Info)) engine::Log::Info(Format("INFO", tag, message));
}
void Log::Debug(std::string_view message, std::string_view tag) {
    if (Emits(LogLevel::Debug)) engine::Log::Info(Format("DEBUG", tag, message));
}
void Log::Editor(std::string_view message, std::string_view tag) { engine::Log::Info(Format("EDITOR", tag, message)); }

void Log::Exception(const std::exception& exception, std::string_view /*tag*/) {
    engine::Log::Exception(exception.what());
}
void Log::Exception(std::string_view /*tag*/) { engine::Log::Exception(""); }

void Log::SetLogLevel(LogLevel level, bool /*force*/) { Instance()._level = level; }
LogLevel Log::GetLogLevel() { return Instance()._level; }

}  // namespace Kelm::Components
