/*
 * Hands each log line to the page's console, its type's number choosing the method: 2 and above
 * error, 1 warn, below 0 debug, else log.
 */
#include "platform/web/ConsoleLogSink.h"

#include <emscripten.h>

namespace engine {
namespace {

EM_JS(void, burl_console, (int level, const char* text), {
    var s = UTF8ToString(text);
    if (level >= 2) console.error(s);
    else if (level == 1) console.warn(s);
    else if (level < 0) console.debug(s);
    else console.log(s);
});

}  // namespace

void ConsoleLogSink::Write(const LogLine& line) { burl_console(static_cast<int>(line.type), line.text.c_str()); }

}  // namespace engine
