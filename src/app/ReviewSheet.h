#pragma once
// The store's review sheet as this build shows it, since no store app is on a
// desktop or behind a browser: a sheet rising over the game with the game's
// name, five stars, a line for a comment, and "Submit" and "Not now". Submit
// is live once a star is picked. Whichever button is pressed, the sheet goes
// and the store's review flow ends (the store never says what was chosen).
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Kelm::UI::RateUS {
class RateUsPanelMiddle;
}

// Gives the SDK's rate-us panel the game's look: its card shaded and rounded,
// its answers as the game's buttons. The panel's layout and words stay its own.
void DressRateUsPanel(Kelm::UI::RateUS::RateUsPanelMiddle& panel);

class ReviewSheet : public engine::Component {
public:
    static constexpr int kStars = 5;

    // Opens the sheet in the running scene; onClosed runs once, when it goes.
    // Without a running scene it closes at once.
    static ReviewSheet* Show(std::function<void()> onClosed);
    // The sheet showing now; null when none is (no search of the scene needed).
    static ReviewSheet* Current();

    std::vector<engine::Button*> stars;     // one to five, left to right
    std::vector<engine::GameObject*> lit;   // the gold face of each star
    engine::Text* commentLine = nullptr;    // the comment's line, its hint until one is typed
    engine::Button* submitButton = nullptr;
    engine::Button* notNowButton = nullptr;

    int rating() const { return rating_; }
    void Pick(int stars);  // 1..5

private:
    void Close(bool submitted);

    int rating_ = 0;
    std::function<void()> onClosed_;
    static inline engine::WeakRef<ReviewSheet> current_;
};
