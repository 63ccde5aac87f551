#pragma once
// The rate-us prompt and the hand-over to the store's review sheet. The
// prompt is due once the player has completed "rate_us_show_level" levels
// (or, with a session rule, in an early session right after its first
// completed level), and is shown at most once per install ("Kelm.RateUsShown").
// "rate_us_type" 0 shows the SDK's own panel first; any other type opens the
// store's review sheet at once.
//
// The review flow itself runs in two steps with the store: a ticket is asked
// for in advance (at start-up and after every finished review) and used once
// when the sheet is launched.
#include <cstdint>
#include <optional>

#include "platform/routine/Routine.h"
#include "platform/services/ReviewService.h"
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

    // The store review: fetch a ticket ahead of time; launch the sheet with it.
    engine::Routine GetReviewInfoAndroid();
    engine::Routine StartReview();
    void StartAndroidReview();         // starts StartReview on this object
    void FetchReviewInfo();            // starts GetReviewInfoAndroid on this object
    void ShowRateUs(bool /*force*/) {}  // the SDK's public entry: deliberately does nothing

    UI::RateUS::RateUsPanelMiddle* RateUsPanel = nullptr;
    std::int32_t LastShowedLevel() const { return _lastShowedLevel; }
    bool HasReviewInfo() const { return _reviewInfo.has_value(); }

private:
    std::int32_t _lastShowedLevel = 0;
    engine::ReviewService* _reviewManager = nullptr;
    std::optional<engine::ReviewInfo> _reviewInfo;
};

}  // namespace Kelm::Core
