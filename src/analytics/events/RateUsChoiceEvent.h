/*
 * Records the answer next to the settings in force, so both can be read from one record.
 */
#pragma once
// The player's answer to the rate-us prompt, with the prompt's settings.
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class RateUsChoiceEvent : public EventBase {
public:
    // Mind the order: session comes before level in the showed pair, but level before session in
    // the config pair. All are integers or a bool, so swapped arguments still compile.
    RateUsChoiceEvent(std::int32_t showedSession, std::int32_t showedLevel, bool choice, std::int32_t configShowLevel,
                      std::int32_t configShowSession, std::int32_t configShowType)
        : EventBase("rate_us_choice") {
        AppendData({"showed_session", showedSession});
        AppendData({"showed_level", showedLevel});
        AppendData({"choice", choice ? "1" : "0"});
        AppendData({"config_show_level", configShowLevel});
        AppendData({"config_show_session", configShowSession});
        AppendData({"config_show_type", configShowType});
    }
};

}  // namespace Kelm::Analytics::Events
