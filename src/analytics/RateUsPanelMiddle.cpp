/*
 * Builds the rate-us panel in code and runs it from opening to the closing animation. Awake builds
 * it once and leaves it hidden; Open resets what an earlier run changed and shows it. The buttons
 * do not act on the panel themselves but call KelmReview, which comes back with OnYes or Close.
 * OnYes plays a chain of tweens that ends in Close, and animating_ stays set for that whole time
 * so that a second yes cannot start another chain.
 */
#include "analytics/RateUsPanelMiddle.h"

#include "analytics/KelmReview.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "sdk/KelmGameConfig.h"

namespace Kelm::UI::RateUS {
namespace {

using engine::RectTransform;
using engine::Vec2;
using Internal::GameConfig::KelmGameConfig;

const engine::Color kInk{0.18f, 0.11f, 0.05f, 1.0f};
const engine::Color kCard{0.99f, 0.95f, 0.86f, 1.0f};
const engine::Color kYes{0.55f, 0.80f, 0.40f, 1.0f};
const engine::Color kNo{0.90f, 0.78f, 0.62f, 1.0f};

engine::Button* MakeButton(engine::Scene& scene, const char* name, RectTransform* parent, Vec2 at, engine::Color c,
                           const char* label) {
    auto* rt = engine::MakeCentredBox(scene, name, parent, at, {340.0f, 150.0f});
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor(c);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    engine::MakeWords(scene, rt, label, 64, kInk);
    return button;
}

std::string Setting(const char* key, const char* remoteKey) {
    return KelmGameConfig::Instance().GetStringValueWithOverride(key, remoteKey);
}

}  // namespace

void RateUsPanelMiddle::Awake() {
    AutoSingletonMono<RateUsPanelMiddle>::Awake();
    if (instance != this) return;
    engine::DontDestroyOnLoad(gameObject());
    // A panelRoot that is already set is kept, so the panel is not built twice.
    if (!panelRoot) Build();
}

// Layout on the 1080 x 1920 canvas: a dimmed backdrop that takes every touch,
// a 900 x 760 card in the middle, the title near its top, the review text in
// the middle, "Yes" and "No" side by side near its bottom.
void RateUsPanelMiddle::Build() {
    auto& scene = *gameObject()->scene();
    auto* root = RectTransform::CreateObject(scene, "RateUsCanvas");
    // The canvas hangs under this object, the one marked to survive scene loads.
    root->gameObject()->transform().SetParent(&transform(), false);
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(1000);  // above the game's screens, below the information toast

    auto* backdrop = RectTransform::CreateObject(scene, "Backdrop", root);
    backdrop->StretchToParent();
    backdrop->gameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.55f});

    auto* card = engine::MakeCentredBox(scene, "Card", root, {0.0f, 0.0f}, {900.0f, 760.0f});
    card->gameObject()->AddComponent<engine::Image>()->SetColor(kCard);

    auto* title = engine::MakeCentredBox(scene, "Title", card, {0.0f, 250.0f}, {820.0f, 140.0f});
    titleText = engine::AddWords(title->gameObject(),
                                 Setting(KelmGameConfig::GlobalConfigKeys::RateUsTitleText,
                                         KelmGameConfig::FirebaseRemoteConfigGlobalConfigKeys::RateUsTitleText),
                                 72, kInk);

    auto* review = engine::MakeCentredBox(scene, "ReviewText", card, {0.0f, 20.0f}, {820.0f, 200.0f});
    _reviewText = engine::AddWords(review->gameObject(), "", 64, kInk);
    review->transform().SetLocalScale({0.0f, 0.0f, 0.0f});

    // The buttons are 340 wide and centred at -200 and 200, so they cover -370 to -30 and 30 to
    // 370. That leaves a gap of 60 between them and 80 to each side of the 900-wide card.
    _yesButton = MakeButton(scene, "YesButton", card, {-200.0f, -250.0f}, kYes, "Yes");
    _noButton = MakeButton(scene, "NoButton", card, {200.0f, -250.0f}, kNo, "No");
    // The review object is looked up at each press instead of being captured, so a press does
    // nothing when there is none.
    _yesButton->onClick.Subscribe([] {
        if (auto* review = Core::KelmReview::Instance()) review->OnYesButtonClicked();
    });
    _noButton->onClick.Subscribe([] {
        if (auto* review = Core::KelmReview::Instance()) review->OnNoButtonClicked();
    });

    panelRoot = root->gameObject();
    panelRoot->SetActive(false);
}

bool RateUsPanelMiddle::IsOpen() const { return panelRoot && panelRoot->activeSelf(); }

void RateUsPanelMiddle::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) Open(nullptr);
    if (engine::Input::GetKeyDown(engine::KeyCode::T)) Close(nullptr);
}

void RateUsPanelMiddle::Open(std::function<void()> /*onComplete*/) {
    if (!panelRoot) return;
    panelRoot->SetActive(true);
    // Both texts are read from the settings again at each opening, so a value that changed after
    // Build is picked up.
    if (titleText)
        titleText->SetText(Setting(KelmGameConfig::GlobalConfigKeys::RateUsTitleText,
                                   KelmGameConfig::FirebaseRemoteConfigGlobalConfigKeys::RateUsTitleText));
    // OnYes shrinks the buttons to 0, so they need their full size back before the panel can be
    // used again.
    for (auto* b : {_yesButton, _noButton})
        if (b) b->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (_reviewText) {
        _reviewText->SetText(Setting(KelmGameConfig::GlobalConfigKeys::RateUsText,
                                     KelmGameConfig::FirebaseRemoteConfigGlobalConfigKeys::RateUsText));
        _reviewText->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    }
}

void RateUsPanelMiddle::Close(std::function<void()> onComplete) {
    if (panelRoot) panelRoot->SetActive(false);
    // OnYes relies on this to accept a new yes, since nothing else clears the flag. The callback
    // runs last, when the panel is already hidden.
    animating_ = false;
    if (onComplete) onComplete();
}

void RateUsPanelMiddle::OnYes(std::function<void()> onComplete) {
    // A call that arrives during the animation is dropped together with its callback.
    if (!_reviewText || !_yesButton || !_noButton || animating_) return;
    // The steps follow one another: 0.15 s for the buttons to shrink, 0.2 s for the text to fade
    // in, 0.3 s for it to rise and 0.625 s to read it. Close and onComplete therefore come about
    // 1.275 s after the call.
    animating_ = true;
    auto* rect = _reviewText->gameObject()->GetComponent<RectTransform>();
    Vec2 p = rect->anchoredPosition();
    // The text starts 100 below its resting place and the tween brings it back to p. As built, it
    // goes from y -80 to 20, which leaves it in the right position for the next run.
    rect->SetAnchoredPosition({p.x, p.y - 100.0f});
    // Each tween below carries this token, because the callbacks hold this and rect as plain
    // pointers.
    auto guard = LifeToken();
    engine::ScaleTo(_yesButton->transform(), 0.0f, 0.15f).WithGuard(guard);
    // Both buttons shrink for the same time, so only this tween carries the next step; putting it
    // on both would run it twice.
    engine::ScaleTo(_noButton->transform(), 0.0f, 0.15f)
        .WithGuard(guard)
        .OnComplete([this, rect, p, guard, onComplete] {
            _reviewText->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            // The text now has its full size but is still transparent, so the fade is what makes
            // it appear.
            _reviewText->SetAlpha(0.0f);
            engine::TweenManager::To([this] { return _reviewText->alpha(); },
                                     [this](float a) { _reviewText->SetAlpha(a); }, 1.0f, 0.2f)
                .WithGuard(guard);
            engine::TweenManager::To([rect] { return rect->anchoredPosition(); },
                                     [rect](Vec2 v) { rect->SetAnchoredPosition(v); }, p, 0.3f)
                .WithDelay(0.2f)
                .WithGuard(guard)
                .OnComplete([this, guard, onComplete] {
                    engine::TweenManager::DelayedCall(0.625f, [this, onComplete] { Close(onComplete); })
                        .WithGuard(guard);
                });
        });
}

}  // namespace Kelm::UI::RateUS
