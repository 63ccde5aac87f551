/*
 * Maps a consent status to a fixed name; a value outside the enum, such as one cast from an
 * integer, gives "Unknown".
 */
#include "platform/services/ConsentFormService.h"

namespace engine {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

}  // namespace engine
