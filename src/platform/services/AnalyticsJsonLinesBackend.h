#pragma once
// Appends every event as one JSON line to a file (analytics.jsonl in the data
// folder by default), flushed line by line:
//   {"time":1767225600000,"name":"level_start","params":[{"name":"level_number","type":"int","value":3}]}
#include <cstdio>
#include <string>

#include "platform/services/AnalyticsService.h"

namespace engine {

class AnalyticsJsonLinesBackend : public AnalyticsService {
public:
    explicit AnalyticsJsonLinesBackend(std::string path);
    ~AnalyticsJsonLinesBackend() override;

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // The line written for one event (without the line break).
    static std::string ToLine(const AnalyticsEvent& event);

protected:
    void Deliver(const AnalyticsEvent& event) override;

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace engine
