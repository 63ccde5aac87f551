/*
 * Maps review error codes to fixed names that live as long as the program.
 */
#include "platform/services/ReviewService.h"

namespace engine {

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
        case ReviewErrorCode::ServiceUnavailable: return "ServiceUnavailable";
        case ReviewErrorCode::NetworkError: return "NetworkError";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::InternalError: return "InternalError";
    }
    // A number outside the enumerators, such as 9 cast to the type, lands here, so the name is
    // never null.
    return "InternalError";
}

}  // namespace engine
