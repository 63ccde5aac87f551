#pragma once
// App-tracking permission as iOS reports it; Android builds always see NOT_DETERMINED.
namespace Kelm::Scripts::Internal::iOS {

enum class TrackingAuthorizationStatus { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

}  // namespace Kelm::Scripts::Internal::iOS
