#pragma once
// The consent package's internet probe: one HTTP HEAD request to the probe
// address (a setting) with a 5-second time-out. A 2xx answer means
// Connected; an error status, a time-out, a refused address or no address
// at all mean NotConnected.
#include <functional>
#include <memory>
#include <string>

namespace PellamSDK::UserConsent {

enum class InternetConnectionStatus { Unknown = 0, Connected = 1, NotConnected = 2 };

class NetworkStatusProvider {
public:
    static constexpr double kTimeoutSeconds = 5.0;

    explicit NetworkStatusProvider(std::string probeUrl = {});

    InternetConnectionStatus ConnectionStatus() const { return *status_; }
    const std::string& ProbeUrl() const { return probeUrl_; }
    void SetProbeUrl(std::string url) { probeUrl_ = std::move(url); }

    // Sends the probe; onDone runs on the main thread once the status is known.
    void CheckConnection(std::function<void()> onDone);
    bool HasInternet() const { return *status_ == InternetConnectionStatus::Connected; }
    bool IsChecking() const { return *checking_; }

private:
    std::string probeUrl_;
    std::shared_ptr<InternetConnectionStatus> status_ = std::make_shared<InternetConnectionStatus>();
    std::shared_ptr<bool> checking_ = std::make_shared<bool>(false);
};

}  // namespace PellamSDK::UserConsent
