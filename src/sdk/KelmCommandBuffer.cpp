/*
 * Logs SDK requests with their times and finds the latest one. The three On calls stamp the engine
 * clock through Append, and GetLastCommand scans the whole list, because entries need not be in
 * time order.
 */
#include "sdk/KelmCommandBuffer.h"

#include "platform/core/Time.h"

namespace Kelm::Core {

void KelmCommandBuffer::Append(KelmCommandBufferElement::Element command, std::chrono::system_clock::time_point time) {
    commands_.push_back({command, time});
}

void KelmCommandBuffer::OnShowInterstitial() { Append(KelmCommandBufferElement::Element::ShowInterstitial, engine::Time::Now()); }
void KelmCommandBuffer::OnShowRewarded() { Append(KelmCommandBufferElement::Element::ShowRewarded, engine::Time::Now()); }
void KelmCommandBuffer::OnLevelEvent() { Append(KelmCommandBufferElement::Element::LevelEvent, engine::Time::Now()); }

KelmCommandBufferElement::Element KelmCommandBuffer::GetLastCommand() const {
    if (commands_.empty()) return KelmCommandBufferElement::Element::Unknown;
    // A stable descending sort keeps the earliest appended first among equal times.
    const KelmCommandBufferElement* best = &commands_.front();
    // With times 10, 30 and 30 the second entry wins, since only a strictly later time replaces
    // it.
    for (const auto& e : commands_)
        if (e.Time > best->Time) best = &e;
    return best->Command;
}

}  // namespace Kelm::Core
