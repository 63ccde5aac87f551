/*
 * Plays the order card: a drawn similarity becomes a price, a bar and three star fills, and then
 * the customers follow. PlayOrderCard resets the widgets, draws orderInterval and derives the
 * price and star targets before it slides the card in. The end of that slide starts
 * PlayBarAndStars, whose sequence finally slides the card out and calls ShowOfferCard. The values
 * pass through panel fields, so this order matters, and the delayed steps check weak references
 * before touching anything.
 */
#include "economy/OfferOrderStars.h"

#include <algorithm>
#include <string>
#include <utility>

#include "economy/OfferMotion.h"
#include "economy/OfferPanel.h"
#include "game/FirebaseController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace offermotion;
using engine::Sequence;
using engine::TweenManager;

std::array<float, 3> OfferOrderStars::StarFills(float orderInterval) {
    // orderInterval x 3 to one decimal (half to even), in tenths.
    const int tenths = RoundEven(static_cast<double>(orderInterval) * 30.0);
    // For 0.8 there are 24 tenths: two whole stars and 0.4 of the third.
    const int whole = tenths / 10;
    const float tenth = static_cast<float>(tenths % 10) / 10.0f;
    // From 0.95 up all three stars are full at once; 0.94 still gives 28 tenths, so 1, 1 and 0.8.
    if (orderInterval >= 0.95f || (whole == 3 && tenths % 10 == 0)) return {1.0f, 1.0f, 1.0f};
    switch (whole % 3) {
        case 2: return {1.0f, 1.0f, tenth};
        case 1: return {1.0f, tenth, 0.0f};
        default: return {tenth, 0.0f, 0.0f};
    }
}

int OfferOrderStars::OrderOffer(float orderInterval, int offerMin, int offerMax) {
    // The clamp keeps the price between offerMin and offerMax, and the cast drops the fraction:
    // 0.753 of the way from 300 to 500 is 450.6, which becomes 450.
    const float share = std::clamp(orderInterval, 0.0f, 1.0f);
    return static_cast<int>(static_cast<float>(offerMin) + static_cast<float>(offerMax - offerMin) * share);
}

void OfferOrderStars::CalculateStarsFillAmounts() {
    const std::array<float, 3> fills = StarFills(panel_.orderInterval);
    panel_.star1TargetFill = fills[0];
    panel_.star2TargetFill = fills[1];
    panel_.star3TargetFill = fills[2];
}

void OfferOrderStars::PlayOrderCard() {
    OfferPanel& p = panel_;
    if (p.orderSimilarityBarFillImage) p.orderSimilarityBarFillImage->SetFillAmount(0.0f);
    SetText(p.orderSimilarityBarPercentageTxt, "0%");
    // Even the lowest draw, 0.75, gives 22 tenths after rounding 22.5 to even, so the first two
    // stars end full. It must be drawn before the price and the star targets, which both derive
    // from it.
    p.orderInterval = engine::Random::Range(0.75f, 1.0f);
    p.orderOffer = OrderOffer(p.orderInterval, FirebaseController::OfferMinValue, FirebaseController::OfferMaxValue);
    for (auto [parent, fill] : {std::pair{p.star1Parent, p.star1FillImage}, std::pair{p.star2Parent, p.star2FillImage},
                                std::pair{p.star3Parent, p.star3FillImage}}) {
        // Clears what an earlier run left behind; the next line does the same for a scale caught
        // in the middle of a pop.
        if (fill) fill->SetFillAmount(0.0f);
        if (parent) parent->transform().SetLocalScale(engine::Vec3(1.0f));
    }
    CalculateStarsFillAmounts();
    engine::Log::Info("star1TargetFill = " + std::to_string(p.star1TargetFill));
    engine::Log::Info("star2TargetFill = " + std::to_string(p.star2TargetFill));
    engine::Log::Info("star3TargetFill = " + std::to_string(p.star3TargetFill));
    SetText(p.orderPriceTxt, std::to_string(p.orderOffer));

    engine::WeakRef<OfferPanel> self(&p);
    SlideX(p.orderbackground, 0.0f, 1.0f).OnComplete([self, this] {
        if (self.get()) PlayBarAndStars();
    });
}

void OfferOrderStars::PlayBarAndStars() {
    OfferPanel& p = panel_;
    engine::WeakRef<OfferPanel> self(&p);
    Pulse(p.orderShine);
    // Raised only after the price was computed: 0.975 fills the bar to 100%, while the price for
    // 300 to 500 stays at 495.
    if (p.orderInterval >= 0.95f) p.orderInterval = 1.0f;
    // The similarity bar, its label following it.
    auto shown = [self] {
        auto* q = self.get();
        if (!q || !q->orderSimilarityBarFillImage) return;
        SetText(q->orderSimilarityBarPercentageTxt,
                std::to_string(RoundEven(q->orderSimilarityBarFillImage->fillAmount() * 100.0)) + "%");
    };
    Sequence s = TweenManager::NewSequence();
    // A missing image is replaced by a wait of equal length, so the later steps keep their timing.
    // The label is also written on completion, so it ends on the final fill.
    if (p.orderSimilarityBarFillImage)
        s.Append(FillTo(p.orderSimilarityBarFillImage, p.orderInterval, 2.0f).OnUpdate(shown).OnComplete(shown));
    else s.AppendInterval(2.0f);
    const std::array<std::pair<engine::GameObject*, engine::Image*>, 3> stars{
        std::pair{p.star1Parent, p.star1FillImage}, std::pair{p.star2Parent, p.star2FillImage},
        std::pair{p.star3Parent, p.star3FillImage}};
    const std::array<float, 3> targets{p.star1TargetFill, p.star2TargetFill, p.star3TargetFill};
    for (int i = 0; i < 3; ++i) {
        auto [parent, fill] = stars[static_cast<std::size_t>(i)];
        if (fill) s.Append(FillTo(fill, targets[static_cast<std::size_t>(i)], 1.0f));
        else s.AppendInterval(1.0f);
        if (parent) {
            engine::WeakRef<engine::GameObject> popTarget(parent);
            // The pop starts from a callback and isn't appended itself, so its 0.4 seconds run
            // alongside the next star or the closing wait. The star may be gone by then, hence the
            // weak reference.
            s.AppendCallback([popTarget] {
                if (auto* o = popTarget.get()) Pop(o->transform(), 1.3f, 0.2f, 0.2f);
            });
        }
    }
    // A second after the third star the card leaves and the customers come.
    s.AppendInterval(1.0f);
    s.AppendCallback([self] {
        auto* q = self.get();
        // About 2 + 3 + 1 = 6 seconds have passed by now; if the screen was closed meanwhile, the
        // customers must not come in.
        if (!q || !q->isShown) return;
        SlideX(q->orderbackground, -q->backgroundX, 1.0f).OnComplete([self] {
            if (auto* r = self.get()) r->cards_.ShowOfferCard();
        });
    });
    // Ties the whole chain to the panel, so the remaining steps are dropped when it goes away.
    s.WithGuard(p.LifeToken());
}
