/*
 * Turns the rate text, the chest's number and what has been won so far into one prize. Draw parses
 * the rates and draws r, Decide picks the outcome with no randomness of its own, and coins are
 * drawn only when it isn't the can.
 */
#include "economy/ChestPrize.h"

#include <string>

#include "game/AppUtilities.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

ChestPrize::Rates ChestPrize::ParseRates(std::string_view text) {
    Rates rates;
    const std::size_t comma = text.find(',');
    const std::string_view first = text.substr(0, comma);
    // Without a comma the rest is empty, so "30" sets the first rate and the second stays at 35.
    const std::string_view rest = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::string_view second = rest.substr(0, rest.find(','));
    if (auto v = AppUtilities::ParseInt32(first)) {
        rates.first = *v;
        engine::Log::Info("first rate: " + std::to_string(*v));
    }
    if (auto v = AppUtilities::ParseInt32(second)) {
        rates.second = *v;
        engine::Log::Info("second rate: " + std::to_string(*v));
    }
    return rates;
}

ChestPrize::Decision ChestPrize::Decide(bool hasSprayCan, int chestNumber, bool sprayCanWon, int r, Rates rates) {
    if (!hasSprayCan) return {false, 20, 30};
    switch (chestNumber) {
        case 1:
            // A rate of 20 wins on draws 0 to 19, twenty in a hundred.
            if (r < rates.first) return {true, 0, 0};
            return {false, 10, 25};
        case 2:
            if (!sprayCanWon && r < rates.second) return {true, 0, 0};
            return {false, 15, 25};
        default:
            if (!sprayCanWon) return {true, 0, 0};
            return {false, 20, 30};
    }
}

ChestPrize ChestPrize::Draw(bool hasSprayCan, int chestNumber, bool sprayCanWon, std::string_view rateText) {
    const Rates rates = ParseRates(rateText);
    const int r = engine::Random::Range(0, 100);
    const Decision d = Decide(hasSprayCan, chestNumber, sprayCanWon, r, rates);
    ChestPrize prize;
    if (d.sprayCan) {
        prize.isBestReward = true;
        return prize;
    }
    // Range leaves out its upper end, hence the + 1. A draw of 13 pays 13 / 5 * 50 = 100.
    prize.gold = CoinsFor(engine::Random::Range(d.minDraw, d.maxDraw + 1));
    return prize;
}
