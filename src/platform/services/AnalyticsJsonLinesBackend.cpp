/*
 * Opens the file once for the object's lifetime and writes each delivered event to it at once; a
 * failed open leaves file_ null, which turns later deliveries into no-ops.
 */
#include "platform/services/AnalyticsJsonLinesBackend.h"

#include "platform/core/Log.h"

namespace engine {

AnalyticsJsonLinesBackend::AnalyticsJsonLinesBackend(std::string path) : path_(std::move(path)) {
    // Append mode keeps the lines of earlier runs.
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) Log::Warning("Analytics: cannot open " + path_ + "; events are not kept");
}

AnalyticsJsonLinesBackend::~AnalyticsJsonLinesBackend() {
    if (file_) std::fclose(file_);
}

std::string AnalyticsJsonLinesBackend::ToLine(const AnalyticsEvent& event) {
    return event.ToJson();
}

void AnalyticsJsonLinesBackend::Deliver(const AnalyticsEvent& event) {
    if (!file_) return;
    std::string line = ToLine(event);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace engine
