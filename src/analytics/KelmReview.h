#pragma once
// The rate-us prompt and the hand-over to the store's review sheet. The
// prompt is due once the player has completed "rate_us_show_level" levels
// (or, with a session rule, in an early session right after its first
// completed level), and is shown at most once per install ("Kelm.RateUsShown").
// "rate_us_type" 0 shows the SDK's own panel first; any other type opens the
// store's review sheet at once. The sheet itself is launched by the SDK
// object, which holds the store's review ticket (reached through KelmHost).
#include <cstdint>

#include "sdk/AutoSingletonMono.h"

namespace Kelm::UI::RateUS {
class RateUsPanelMiddle;
}

namespace Kelm::Core {

class KelmReview : public Components::AutoSingletonMono<KelmReview> {
public:
    static constexpr const char* kSingletonName = "Review";  // the object is "_Kelm_Review"

    void Awake() override;

    bool ShouldShowThisLevel();
    void Show();
    void OnYesButtonClicked();
    void OnNoButtonClicked();

    UI::RateUS::RateUsPanelMiddle* RateUsPanel = nullptr;
    std::int32_t LastShowedLevel() const { return _lastShowedLevel; }

private:
    void StartAndroidReview();  // the SDK object launches the store's sheet

    std::int32_t _lastShowedLevel = 0;
};

}  // namespace Kelm::Core
