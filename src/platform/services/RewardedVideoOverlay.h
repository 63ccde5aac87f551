#pragma once
// The simulated network's rewarded video in the window: an ad card on top of
// everything, with the network's name over the video, a bar that fills as the
// video plays, a countdown to the reward and a close button. Closing before
// the countdown ends earns nothing, and a short notice says so after the card
// goes; when it runs out the reward is earned and the video closes by itself.
// Presses never reach the game below while the card is up.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace engine {

class Image;
class Scene;
class Text;

class RewardedVideoOverlay : public Component {
public:
    // Builds the overlay in `scene`; `finished(watched, clicked)` runs exactly once,
    // also when the overlay is torn down before the end (then as not watched).
    // Tapping the picture counts as a click on the ad.
    static RewardedVideoOverlay* Show(Scene& scene, const std::string& networkName, double seconds,
                                      std::function<void(bool watched, bool clicked)> finished);

    // What the notice after an early close says.
    static constexpr const char* kClosedEarly = "No reward: the video was closed early";

    double remainingSeconds() const { return remaining_; }
    // What the close button does.
    void Close();
    // What a tap on the picture does.
    void Click() { clicked_ = true; }

    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool watched);

    double remaining_ = 0.0;
    double length_ = 0.0;
    Text* countdown_ = nullptr;
    Image* progress_ = nullptr;
    bool clicked_ = false;
    std::function<void(bool, bool)> finished_;
};

// The few words shown over the game for a moment after a video closed early;
// they take no presses and fade away by themselves.
class RewardedVideoNotice : public Component {
public:
    static constexpr double kShownSeconds = 2.5;
    static constexpr double kFadeSeconds = 0.4;

    static RewardedVideoNotice* Show(Scene& scene, const std::string& words);
    void Update() override;

private:
    double shown_ = 0.0;
};

}  // namespace engine
