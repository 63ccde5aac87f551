#pragma once
// The simulated network's rewarded video in the window: a full-screen panel on
// top of everything with the network's name, a countdown and a close button.
// Closing before the countdown ends earns nothing; when it runs out the reward
// is earned and the video closes by itself. Presses never reach the game below.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace engine {

class Scene;
class Text;

class RewardedVideoOverlay : public Component {
public:
    // Builds the overlay in `scene`; `finished(watched, clicked)` runs exactly once,
    // also when the overlay is torn down before the end (then as not watched).
    // Tapping the picture counts as a click on the ad.
    static RewardedVideoOverlay* Show(Scene& scene, const std::string& networkName, double seconds,
                                      std::function<void(bool watched, bool clicked)> finished);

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
    Text* countdown_ = nullptr;
    bool clicked_ = false;
    std::function<void(bool, bool)> finished_;
};

}  // namespace engine
