#pragma once
// The publisher's server channel for full event records. There is no
// transport behind it in this build: Send accepts a record and keeps nothing.
// OnRecord (every channel in the process) lets tools and tests watch what
// would have gone out, from the first record of a launch on.
#include "analytics/EventBase.h"
#include "platform/core/Event.h"

namespace Kelm::Analytics {

class AnalyticsGRPC {
public:
    void Send(const EventBase& event);

    static inline engine::Event<const EventBase&> OnRecord;
    long long SentCount() const { return sent_; }

private:
    long long sent_ = 0;
};

}  // namespace Kelm::Analytics
