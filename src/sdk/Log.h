#pragma once
// The SDK logger. Lines read "[LEVEL]Kelm/<tag>: <message>", the tag being the
// calling operation's name, and go to the engine log (errors to its error
// channel, warnings to warnings, the rest as plain lines). The level starts at
// Error (0); the SDK start-up sets it from the stored override or the settings.
#include <exception>
#include <string>
#include <string_view>

#include "sdk/AutoSingleton.h"
#include "sdk/LogLevel.h"

namespace Kelm::Components {

class Log : public AutoSingleton<Log> {
public:
    static void Error(std::string_view message, std::string_view tag);
    static void Warn(std::string_view message, std::string_view tag);
    static void Info(std::string_view message, std::string_view tag);
    static void Debug(std::string_view message, std::string_view tag);
    static void Editor(std::string_view message, std::string_view tag);  // always written
    // The exception itself, unformatted, on the engine's exception channel.
    static void Exception(const std::exception& exception, std::string_view tag);
    // Something that is not an exception: an empty exception record.
    static void Exception(std::string_view tag);

    static void SetLogLevel(LogLevel level, bool force = false);  // force is accepted and ignored
    static LogLevel GetLogLevel();

    // "[{4}]{1}/{2}: {3}" with {1} = "Kelm", {2} = tag, {3} = message, {4} = level text.
    static std::string Format(std::string_view levelText, std::string_view tag, std::string_view message);

    LogLevel _level = LogLevel::Error;

private:
    friend class AutoSingleton<Log>;
    Log() = default;
};

}  // namespace Kelm::Components
