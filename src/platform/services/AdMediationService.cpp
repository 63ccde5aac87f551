/*
 * Holds the one installed ad backend in a function-local static; Current lends a raw pointer that
 * does not keep the backend alive.
 */
#include "platform/services/AdMediationService.h"

namespace engine {
namespace {
std::shared_ptr<AdMediationService>& Slot() {
    static std::shared_ptr<AdMediationService> current;
    return current;
}
}  // namespace

AdMediationService* AdMediationService::Current() { return Slot().get(); }
void AdMediationService::SetCurrent(std::shared_ptr<AdMediationService> service) { Slot() = std::move(service); }

}  // namespace engine
