/*
 * Builds a modal sheet as a widget tree under its own canvas and keeps it up until one of its two
 * answers closes it. Show creates the objects, stores the new component in current_ and wires the
 * buttons; Pick records the star count and unlocks Submit; Close logs the outcome, takes the tree
 * down and runs the caller's callback last. The button handlers hold the component only weakly, so
 * a press that comes after it is gone does nothing. DressRateUsPanel stands apart: it restyles
 * another panel and shares no state with the sheet.
 */
#include "app/ReviewSheet.h"

#include <string>

#include "analytics/RateUsPanelMiddle.h"
#include "app/UiColours.h"
#include "app/UiWidgets.h"
#include "game/GamePictures.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageShape.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;
using uiwidgets::Place;
namespace anchors = uiwidgets::anchors;
namespace type = uiwidgets::type;

// Layout on the 1080 x 1920 canvas: the sheet stands on the bottom edge, the
// words and stars in rows down from its top, the two answers side by side
// along its foot.
struct SheetLayout {
    static constexpr int sortingOrder = 1020;  // over the SDK's rate-us panel, under the debug screens
    static constexpr Place sheet{anchors::kBottom, {0.0f, -40.0f}, {1040.0f, 1060.0f}};
    static constexpr Place store{anchors::kTop, {0.0f, -70.0f}, {900.0f, 50.0f}};
    static constexpr Place title{anchors::kTop, {0.0f, -150.0f}, {900.0f, 100.0f}};
    static constexpr Place hint{anchors::kTop, {0.0f, -260.0f}, {900.0f, 60.0f}};
    static constexpr float starsY = -400.0f;  // from the top
    // Five stars span 4 * 175 + 150 = 850 units, which fits the 1040 wide sheet; neighbours stand
    // 25 apart.
    static constexpr float starSize = 150.0f, starSpacing = 175.0f;
    static constexpr Place comment{anchors::kTop, {0.0f, -590.0f}, {900.0f, 130.0f}};
    // The two answers are 460 apart from centre to centre and 420 wide, which leaves a gap of 40
    // between them.
    static constexpr Place notNow{anchors::kBottom, {-230.0f, 120.0f}, {420.0f, 140.0f}};
    static constexpr Place submit{anchors::kBottom, {230.0f, 120.0f}, {420.0f, 140.0f}};
    static constexpr int storeFontSize = type::kSmall, titleFontSize = type::kTitle, hintFontSize = type::kCaption;
    static constexpr int commentFontSize = type::kCaption, buttonFontSize = type::kButton;
};

constexpr Color kSheet{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kLine{0.95f, 0.93f, 0.90f, 1.0f};

}  // namespace

void DressRateUsPanel(Kelm::UI::RateUS::RateUsPanelMiddle& panel) {
    engine::Transform* card = panel.panelRoot ? panel.panelRoot->transform().Find("Card") : nullptr;
    // The shape component doubles as the mark of a dressed card, so repeated calls change nothing.
    // A missing card also ends here, before the buttons are touched.
    if (!card || card->gameObject()->GetComponent<engine::ImageShape>()) return;  // dressed already
    uiwidgets::Card(card->gameObject(), uiwidgets::kPaper);
    for (engine::Button* b : {panel._yesButton, panel._noButton})
        if (b) uiwidgets::Shaped(b->gameObject(), engine::UiShape::Button, uiwidgets::ButtonRadius(150.0f));
}

// The weak reference can still resolve while a closed sheet waits to be destroyed, so a pending
// destroy of the component or its object, or an inactive object, counts as no sheet.
ReviewSheet* ReviewSheet::Current() {
    ReviewSheet* sheet = current_.get();
    if (!sheet || sheet->IsDestroyPending() || sheet->gameObject()->IsDestroyPending()) return nullptr;
    return sheet->gameObject()->activeInHierarchy() ? sheet : nullptr;
}

ReviewSheet* ReviewSheet::Show(std::function<void()> onClosed) {
    using L = SheetLayout;
    auto* running = engine::Engine::Current();
    if (!running) {
        engine::Log::Warning("Store review: no screen to show the review sheet on");
        // The callback runs inside Show here, before the caller has its null result, so callers
        // must be ready for it that early.
        if (onClosed) onClosed();
        return nullptr;
    }
    engine::Scene& scene = running->scene();
    auto* root = RectTransform::CreateObject(scene, "ReviewSheet");
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetExpand(true);
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(L::sortingOrder);
    // Close is what runs onClosed_ once the sheet is up, so the sheet has to outlive a scene
    // change for the waiting caller to hear back.
    engine::DontDestroyOnLoad(root->gameObject());
    // The game dims behind the sheet and takes no touch while it is up.
    uiwidgets::Stretched(scene, "Shade", root)->gameObject()->AddComponent<engine::Image>()->SetColor(uiwidgets::kDim);

    auto* sheet = uiwidgets::Box(scene, "Sheet", root, L::sheet);
    uiwidgets::Card(sheet->gameObject(), kSheet);
    auto words = [&](const char* name, const Place& p, const char* text, int size, Color colour) {
        uiwidgets::Label(scene, uiwidgets::Box(scene, name, sheet, p), text, size, colour);
    };
    words("Store", L::store, "Review on the store", L::storeFontSize, uiwidgets::kInkDisabled);
    words("Title", L::title, "Rate Burl", L::titleFontSize, uiwidgets::kInk);
    words("Hint", L::hint, "Tap a star to rate it", L::hintFontSize, uiwidgets::kInk);

    // The component sits on the root, so deactivating or destroying its object in Close takes the
    // shade and canvas along with the sheet.
    auto* sheetScreen = root->gameObject()->AddComponent<ReviewSheet>();
    current_ = engine::WeakRef<ReviewSheet>(sheetScreen);
    sheetScreen->onClosed_ = std::move(onClosed);
    engine::WeakRef<ReviewSheet> self(sheetScreen);
    for (int i = 0; i < kStars; ++i) {
        // Index 2 is the middle of five, so x runs -350, -175, 0, 175, 350; the 2 has to change
        // along with kStars.
        const float x = (static_cast<float>(i) - 2.0f) * L::starSpacing;
        auto* star = uiwidgets::Box(scene, "Star" + std::to_string(i + 1), sheet, anchors::kTop, {x, L::starsY},
                                    {L::starSize, L::starSize});
        star->SetPivot(anchors::kMiddle);
        star->gameObject()->AddComponent<engine::Image>()->SetColor(Color::White());
        star->gameObject()->GetComponent<engine::Image>()->SetSprite(GamePictures::kStarSlot);
        auto* button = star->gameObject()->AddComponent<engine::Button>();
        auto* gold = uiwidgets::Stretched(scene, "Gold", star);
        uiwidgets::Picture(gold->gameObject(), Color::White(), GamePictures::kStarGold);
        gold->gameObject()->SetActive(false);
        // The index is captured by value and passed on as i + 1, since Pick counts from one.
        button->onClick.Subscribe([self, i] {
            if (auto* s = self.get()) s->Pick(i + 1);
        });
        // Both lists grow in step, so lit[i] is the gold face of stars[i]; Pick relies on that
        // order.
        sheetScreen->stars.push_back(button);
        sheetScreen->lit.push_back(gold->gameObject());
    }

    auto* comment = uiwidgets::Box(scene, "Comment", sheet, L::comment);
    uiwidgets::Picture(comment->gameObject(), kLine);
    uiwidgets::Rounded(comment->gameObject(), 24.0f);
    sheetScreen->commentLine =
        uiwidgets::Label(scene, comment, "Describe your experience (optional)", L::commentFontSize, uiwidgets::kInkDisabled);

    sheetScreen->notNowButton = uiwidgets::MakeButton(scene, "NotNowButton", sheet, L::notNow, "Not now", L::buttonFontSize);
    sheetScreen->submitButton = uiwidgets::MakeButton(scene, "SubmitButton", sheet, L::submit, "Submit", L::buttonFontSize);
    sheetScreen->submitButton->SetInteractable(false);  // a review needs its stars
    sheetScreen->notNowButton->onClick.Subscribe([self] {
        if (auto* s = self.get()) s->Close(false);
    });
    sheetScreen->submitButton->onClick.Subscribe([self] {
        if (auto* s = self.get()) s->Close(true);
    });
    engine::Log::Info("Store review: review sheet shown");
    return sheetScreen;
}

// A count out of range leaves the earlier rating alone. A later pick replaces the one before, and
// Submit stays live from the first valid pick on.
void ReviewSheet::Pick(int count) {
    if (count < 1 || count > kStars) return;
    rating_ = count;
    // With a count of 3, faces 0 to 2 light up and 3 and 4 go dark, so picking fewer stars also
    // clears the extra ones.
    for (int i = 0; i < static_cast<int>(lit.size()); ++i) lit[static_cast<std::size_t>(i)]->SetActive(i < count);
    if (submitButton) submitButton->SetInteractable(true);
}

void ReviewSheet::Close(bool submitted) {
    // Returns only when the callback is spent and the object is already off, as after a first
    // close. A sheet opened without a callback is still active, so it gets past this.
    if (!onClosed_ && !gameObject()->activeSelf()) return;
    engine::Log::Info(submitted ? "Store review: " + std::to_string(rating_) + " stars submitted"
                                : std::string("Store review: not now"));
    auto closed = std::move(onClosed_);
    // A moved-from std::function has an unspecified value; clearing it makes the check above
    // dependable.
    onClosed_ = nullptr;
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
    // Runs last and from a local: by now Current() returns null, the callback may open a new
    // sheet, and no member is touched after Destroy.
    if (closed) closed();
}
