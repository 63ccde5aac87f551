#pragma once
// The offer card of the offer screen: the customers one by one, each with a
// picture other than the one before, the price, a verdict word in the band's
// colour, a comment drawn from the band's list and the "CLIENT 2/3" line. At
// the last customer the next button gives way to the best-offer button.
#include <array>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

class OfferPanel;

class OfferCustomerCards {
public:
    enum class Band { None, Low, Middle, High };
    struct Verdict {
        Band band = Band::None;  // which comment list speaks (None: the comment stays)
        std::string word;        // "Bad", "Average", "Good" or ""
        engine::Color colour = engine::Color::White();
    };

    // The verdict of `offer` by the band that contains it (limits: min, two band edges, max);
    // option 2 (market price) shows no word, in white, but the band still picks the comment.
    static Verdict VerdictOf(int offer, const std::array<int, 4>& limits, int feedbackOption);
    // A customer picture other than `previous` among `pictures` (one picture can only repeat).
    static int PickClient(int pictures, int previous);
    static std::vector<std::string> LowComments();
    static std::vector<std::string> MiddleComments();
    static std::vector<std::string> HighComments();

    explicit OfferCustomerCards(OfferPanel& panel) : panel_(panel) {}

    void FillComments();  // the panel's lists, where the scene left them empty
    void SetDatas(const std::vector<int>& offers, const std::vector<int>& estValues,
                  const std::array<int, 4>& offerLimits, int currentOfferCount, int totalOfferCount, int average,
                  int offerTextFeedbackOption);
    void SetValues();
    void Next();
    // Slides the card in; the piece then leaves the camera and the shine pulses.
    void ShowOfferCard();

private:
    void AfterOfferCardIn();

    OfferPanel& panel_;
};
