#pragma once
// The one-line JSON summary printed at the end of a played run.
#include <string>

class RunRecorder;

namespace burl {

std::string RunSummaryJson(const RunRecorder& recorder, long long frames, double wallSeconds);

}  // namespace burl
