// The shared JSON reader every record goes through: it never builds a tree
// deeper than its limit, and its depth count agrees with the tree. A text can
// be deeper than its tree (a repeated key keeps only its last value, so
// {"a":[1],"a":2} is one level deep), never shallower.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzQuiet.h"
#include "platform/core/InputLimits.h"

namespace {
int TreeDepth(const nlohmann::json& j) {
    if (!j.is_structured()) return 0;
    int deepest = 0;
    for (const auto& child : j) deepest = std::max(deepest, TreeDepth(child));
    return deepest + 1;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    burlfuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::JsonLimits limits{1u << 16, 12};
    std::string error;
    auto j = engine::InputLimits::ParseJson(text, limits, &error);
    if (!j) return 0;
    const int depth = TreeDepth(*j);
    const int textDepth = engine::InputLimits::JsonDepth(text);
    if (textDepth > limits.maxDepth || depth > textDepth) std::abort();
    // The tree written out again has no repeated keys: there the two counts meet.
    const std::string again = j->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (engine::InputLimits::JsonDepth(again) != depth) std::abort();
    (void)engine::InputLimits::IntInRange("fuzz", "value", *j, -1000, 1000, 0);
    (void)engine::InputLimits::NumberInRange("fuzz", "value", *j, -1.0, 1.0, 0.0);
    return 0;
}
