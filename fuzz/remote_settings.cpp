// Remote settings as a file or an HTTP answer's body: one JSON object of key
// -> value, with values nested too deep left out.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzQuiet.h"
#include "platform/services/RemoteConfigJson.h"
#include "platform/services/RemoteConfigValue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    burlfuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto values = engine::RemoteConfigJson::Parse(text, &error);
    if (!values) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const auto& [key, value] : *values) {
        engine::RemoteConfigValue v(value, engine::RemoteConfigValueSource::Remote);
        (void)v.LongValue();
        (void)v.DoubleValue();
    }
    return 0;
}
