/*
 * Fills the offer card for one customer at a time. SetDatas copies a sale's values into the panel
 * and calls SetValues, which works out the price, picture, verdict and comment for the current
 * count and opens the screen on the first customer; Next raises the count and calls SetValues
 * again. The state lives in the panel's fields, so the sale code later reads the same currentOffer
 * and picture index. FillComments has to run before the first sale, or a list the scene left empty
 * gives no comment.
 */
#include "economy/OfferCustomerCards.h"

#include <algorithm>

#include "economy/GameEvents.h"
#include "economy/OfferMotion.h"
#include "economy/OfferPanel.h"
#include "game/FirebaseController.h"
#include "game/OrderChallenge.h"
#include "platform/core/Log.h"
#include "economy/OfferSale.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace offermotion;

namespace {
const engine::Color kBadColor{1.0f, 0.45f, 0.23f, 0.78f};
const engine::Color kAverageColor{1.0f, 0.84f, 0.23f, 0.78f};
const engine::Color kGoodColor{0.76f, 1.0f, 0.23f, 0.78f};
}  // namespace

// Bands are half-open, so an edge belongs to the band above it: with limits 300, 366, 432 and 500,
// an offer of 365 is Low, 366 is Middle and 432 is High. An offer that fits no band keeps the
// default Band::None.
OfferCustomerCards::Verdict OfferCustomerCards::VerdictOf(int offer, const std::array<int, 4>& l, int feedbackOption) {
    Verdict v;
    if (offer >= l[0] && offer < l[1]) v = {Band::Low, "Bad", kBadColor};
    else if (offer >= l[1] && offer < l[2]) v = {Band::Middle, "Average", kAverageColor};
    else if (offer >= l[2] && offer < l[3]) v = {Band::High, "Good", kGoodColor};
    if (feedbackOption != 1) {
        v.word.clear();
        v.colour = engine::Color::White();
    }
    return v;
}

// Draws again until the picture differs from the previous one. The loop needs at least two
// pictures to end; with one or none the result is 0, so the caller must still check the count
// before indexing.
int OfferCustomerCards::PickClient(int pictures, int previous) {
    int picked = 0;
    if (pictures > 1) {
        do {
            picked = engine::Random::Range(0, pictures);
        } while (picked == previous);
    }
    return picked;
}

std::vector<std::string> OfferCustomerCards::LowComments() {
    return {"It's OK",
            "Not Bad",
            "Could be better",
            "Unexpected but ok",
            "Is this finished :)",
            "You're improving",
            "Seems alright",
            "It's Fine",
            "Let me have it",
            "Will you do more?",
            "Is it a deal?",
            "One more time until perfect",
            "I knew you could do it",
            "Keep it up",
            "Nice going"};
}

std::vector<std::string> OfferCustomerCards::MiddleComments() {
    return {"Good Job",
            "Good but not Perfect",
            "Nice",
            "Fine Piece",
            "I want it",
            "Sweet!",
            "You're great",
            "Satisfying Art",
            "Give it to me, Now!",
            "Wonderful",
            "Outstanding Work",
            "Awesome",
            "Exactly what I was looking for",
            "I'm impressed",
            "Classic"};
}

std::vector<std::string> OfferCustomerCards::HighComments() {
    return {"Amazing",
            "Love it",
            "Perfect",
            "What a Masterpiece!",
            "Best Art Piece i've seen!",
            "Are you Varnello?",
            "How did you do it?",
            "Priceless!",
            "You must be the next Ostrelli!",
            "It must be mine!",
            "Flawless Art",
            "You are the best!",
            "How did you do it?",
            "Out of this world",
            "Nothing is better"};
}

void OfferCustomerCards::FillComments() {
    if (panel_.lowComments.empty()) panel_.lowComments = LowComments();
    if (panel_.midComments.empty()) panel_.midComments = MiddleComments();
    if (panel_.highComments.empty()) panel_.highComments = HighComments();
}

void OfferCustomerCards::SetDatas(const std::vector<int>& offers, const std::vector<int>& estValues,
                                  const std::array<int, 4>& offerLimits, int currentOfferCount, int totalOfferCount,
                                  int average, int offerTextFeedbackOption) {
    OfferPanel& p = panel_;
    p.offers = offers;
    p.estValues = estValues;
    p.offerLimits = offerLimits;
    p.currentOfferCount = currentOfferCount;
    p.totalOfferCount = totalOfferCount;
    p.average = average;
    p.offerTextFeedbackOption = offerTextFeedbackOption;
    if (p.offers.empty()) return;
    // Swaps the smallest offer with the first one and leaves the others in place: 420, 310, 380
    // becomes 310, 420, 380. Only the panel's copy changes, not the caller's list.
    if (FirebaseController::ShowWorstOfferFirst) {
        auto worst = std::min_element(p.offers.begin(), p.offers.end());  // the first occurrence
        std::iter_swap(p.offers.begin(), worst);
    }
    if (p.offerTextFeedbackOption == 2 && p.estValues.size() >= 2)
        SetText(p.estimatedOfferValueTxt,
                "Market Price\n" + std::to_string(p.estValues[0]) + " - " + std::to_string(p.estValues[1]));
    // Comes last, because SetValues reads the fields stored above and may open the screen, whose
    // layout depends on the feedback option.
    SetValues();
}

void OfferCustomerCards::SetValues() {
    OfferPanel& p = panel_;
    // The count is a zero-based index into the offers; outside the list nothing on the card
    // changes.
    if (p.currentOfferCount < 0 || p.currentOfferCount >= static_cast<int>(p.offers.size())) return;
    p.currentOffer = p.offers[static_cast<std::size_t>(p.currentOfferCount)];

    const int pictures = static_cast<int>(p.clients.size());
    const int picked = PickClient(pictures, p.previouslyPickedClientIndex);
    // OfferSale::Accept reads the picked index for the sold card; the previous index keeps the
    // next draw from repeating it.
    p.pickedClientImageIndex = picked;
    p.previouslyPickedClientIndex = picked;
    if (p.offerClient) {
        // On an order level the ordering customer comes first.
        if (OrderChallenge::accepted && p.orderImageCount == 0) {
            p.offerClient->SetSprite(p.orderClientImage);
            // Counts the one showing, so the later customers of this sale get drawn pictures.
            // Finishing the sale or hiding the panel sets it back to 0.
            ++p.orderImageCount;
        } else if (pictures > 0) {
            p.offerClient->SetSprite(p.clients[static_cast<std::size_t>(picked)]);
        }
    }

    const Verdict verdict = VerdictOf(p.currentOffer, p.offerLimits, p.offerTextFeedbackOption);
    if (p.offerPriceFeedbackTxt) {
        p.offerPriceFeedbackTxt->SetText(verdict.word);
        p.offerPriceFeedbackTxt->SetColor(verdict.colour);
    }
    const std::vector<std::string>* comments = nullptr;
    switch (verdict.band) {
        case Band::Low: comments = &p.lowComments; break;
        case Band::Middle: comments = &p.midComments; break;
        case Band::High: comments = &p.highComments; break;
        case Band::None: break;
    }
    if (comments && !comments->empty())
        SetText(p.clientComment,
                (*comments)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(comments->size())))]);

    SetText(p.pagination,
            "CLIENT " + std::to_string(p.currentOfferCount + 1) + "/" + std::to_string(p.totalOfferCount));
    SetText(p.offerPriceTxt, std::to_string(p.currentOffer));

    // At the last customer, for example count 2 of 3, the best-offer button replaces moving on.
    // Its price is stored so that AcceptBestOffer sells for exactly what the button shows: a best
    // offer of 410 with a draw of 120 gives 530.
    if (p.currentOfferCount + 1 == p.totalOfferCount) {
        SetActive(p.nextOfferBtn, false);
        SetActive(p.bestOfferBtn, true);
        // The button says what it sells for: the price is drawn as it appears.
        p.bestOfferPrice = OfferSale::BestOffer(p.offers) + engine::Random::Range(100, 150);
        SetText(p.bestOfferPriceTxt, "Best offer\n" + std::to_string(p.bestOfferPrice));
    }

    // Holds only for the first customer of a showing. Running OnShowPanel again for later
    // customers would throw the cards back to their rest position and start the slide anew.
    if (!p.isShown) {
        // The screen shows itself over the finish panel, without the screen flow.
        engine::Log::Info("SHOW OFFER PANEL");
        p.OnShowPanel();
        p.isShown = true;
    }
}

void OfferCustomerCards::Next() {
    OfferPanel& p = panel_;
    engine::Log::Info("SendOfferEvent Next " + std::to_string(p.currentOfferCount + 1) + " Reject");
    if (p.currentOfferCount + 1 >= p.totalOfferCount) return;  // the last customer has no next one
    // Sent before the count goes up, so the event carries the customer who was turned down.
    if (auto* events = gameevents::Game())
        events->SendOfferEvent(gameevents::LevelId(p.levelManager), gameevents::LevelIndex(p.levelManager),
                               p.currentOfferCount, OfferStatus::Reject);
    ++p.currentOfferCount;
    SetValues();
}

void OfferCustomerCards::ShowOfferCard() {
    engine::WeakRef<OfferPanel> self(&panel_);
    // The callback touches this object only after the weak reference proves the panel alive,
    // because the object is a member of the panel and goes away with it.
    SlideX(panel_.offerbackground, 0.0f, 1.0f).OnComplete([self, this] {
        if (self.get()) AfterOfferCardIn();
    });
}

void OfferCustomerCards::AfterOfferCardIn() {
    if (!panel_.isShown) return;  // the screen closed while the card came in
    MovePieceAway(panel_.levelManager);
    Pulse(panel_.offerShine);
}
