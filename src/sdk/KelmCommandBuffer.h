#pragma once
// A record of what the SDK was asked to do (show an interstitial, show a
// rewarded video, log a level event) and when, in UTC. It only grows for the
// life of the process; GetLastCommand tells what was asked most recently.
#include <chrono>
#include <vector>

namespace Kelm::Core {

struct KelmCommandBufferElement {
    enum class Element { Unknown = 0, ShowInterstitial = 1, ShowRewarded = 2, LevelEvent = 3 };
    Element Command = Element::Unknown;
    std::chrono::system_clock::time_point Time;  // UTC
};

class KelmCommandBuffer {
public:
    void OnShowInterstitial();
    void OnShowRewarded();
    void OnLevelEvent();
    // Unknown for an empty buffer; else the latest element's command (the first
    // appended among equal times).
    KelmCommandBufferElement::Element GetLastCommand() const;
    const std::vector<KelmCommandBufferElement>& _commands() const { return commands_; }

    // Appends with a given time (the three calls above use the engine clock).
    void Append(KelmCommandBufferElement::Element command, std::chrono::system_clock::time_point time);

private:
    std::vector<KelmCommandBufferElement> commands_;
};

}  // namespace Kelm::Core
