#include "platform/services/AnalyticsJsonLinesBackend.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {

AnalyticsJsonLinesBackend::AnalyticsJsonLinesBackend(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) Log::Warning("Analytics: cannot open " + path_ + "; events are not kept");
}

AnalyticsJsonLinesBackend::~AnalyticsJsonLinesBackend() {
    if (file_) std::fclose(file_);
}

std::string AnalyticsJsonLinesBackend::ToLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json j;
    j["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(event.time.time_since_epoch()).count();
    j["name"] = event.name;
    j["params"] = nlohmann::ordered_json::array();
    for (const auto& p : event.parameters) {
        nlohmann::ordered_json pj;
        pj["name"] = p.name;
        pj["type"] = p.TypeName();
        std::visit([&](const auto& v) { pj["value"] = v; }, p.value);
        j["params"].push_back(std::move(pj));
    }
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsJsonLinesBackend::Deliver(const AnalyticsEvent& event) {
    if (!file_) return;
    std::string line = ToLine(event);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace engine
