#pragma once
// The log of the browser build: the page's console (plain lines as log,
// warnings as warn, errors and exceptions as error), where the browser's
// developer tools and a test driving the page read it.
#include "platform/core/Log.h"

namespace engine {

class ConsoleLogSink : public LogSink {
public:
    void Write(const LogLine& line) override;
};

}  // namespace engine
