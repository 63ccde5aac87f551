#pragma once
// The player answered the consent window (nothing in this build raises it).
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class GDPRGaveConsentEvent : public EventBase {
public:
    explicit GDPRGaveConsentEvent(bool consent) : EventBase("gdpr_gave_consent") {
        AppendData({"consent", consent ? "1" : "0"});
    }
};

}  // namespace Kelm::Analytics::Events
