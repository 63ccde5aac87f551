/*
 * Turns the outcome of one HEAD request into a connection status, kept with a busy flag in state
 * shared with the pending reply.
 */
#include "consent/NetworkStatusProvider.h"

#include "platform/services/HttpClient.h"
#include "sdk/SdkServices.h"

namespace PellamSDK::UserConsent {

NetworkStatusProvider::NetworkStatusProvider(std::string probeUrl) : probeUrl_(std::move(probeUrl)) {}

void NetworkStatusProvider::CheckConnection(std::function<void()> onDone) {
    auto* http = Kelm::Core::SdkServices::Http();
    // Nothing is sent here, and onDone runs before CheckConnection returns.
    if (!http || probeUrl_.empty()) {
        *status_ = InternetConnectionStatus::NotConnected;
        if (onDone) onDone();
        return;
    }
    *checking_ = true;
    // The reply holds the shared state, not this object, so it may arrive after the provider is
    // destroyed.
    auto status = status_;
    auto checking = checking_;
    http->Head(probeUrl_, kTimeoutSeconds, [status, checking, onDone](const engine::HttpResponse& r) {
        *status = r.ok ? InternetConnectionStatus::Connected : InternetConnectionStatus::NotConnected;
        *checking = false;
        if (onDone) onDone();
    });
}

}  // namespace PellamSDK::UserConsent
