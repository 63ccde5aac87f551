/*
 * Keeps the current bidding backend in a function-local static; the slot shares ownership, while
 * Current hands out a plain pointer that does not keep the service alive.
 */
#include "platform/services/HeaderBiddingService.h"

namespace engine {
namespace {
std::shared_ptr<HeaderBiddingService>& Slot() {
    static std::shared_ptr<HeaderBiddingService> current;
    return current;
}
}  // namespace

HeaderBiddingService* HeaderBiddingService::Current() { return Slot().get(); }
void HeaderBiddingService::SetCurrent(std::shared_ptr<HeaderBiddingService> service) { Slot() = std::move(service); }

}  // namespace engine
