#pragma once
// What one chest of the chest room holds. The spray can on display is given by
// the third chest at the latest; the first two give it by chance (the two
// percentages of BestRewardRate), every other chest pays coins in steps of 50.
#include <string_view>

class ChestPrize {
public:
    static constexpr int kFirstRateFallback = 20;
    static constexpr int kSecondRateFallback = 35;
    static constexpr int kMaxChestsPerVisit = 3;

    struct Rates {
        int first = kFirstRateFallback;    // percent, first chest
        int second = kSecondRateFallback;  // percent, second chest
    };
    // What a chest gives before the coins are drawn: the spray can, or coins
    // drawn from the closed range minDraw..maxDraw.
    struct Decision {
        bool sprayCan = false;
        int minDraw = 0;
        int maxDraw = 0;
    };

    bool isBestReward = false;  // the spray can on display
    int gold = 0;               // coins; 0 for the spray can

    // "30,50" -> {30, 50}; a missing or non-integer entry keeps its fallback.
    // Logs "first rate: " / "second rate: " with every entry it could read.
    static Rates ParseRates(std::string_view text);
    // chestNumber counts from 1 within the visit; r is the 0..99 draw.
    static Decision Decide(bool hasSprayCan, int chestNumber, bool sprayCanWon, int r, Rates rates);
    // Coins for a draw x: (x div 5) x 50.
    static int CoinsFor(int draw) { return draw / 5 * 50; }
    // Parses the rates, draws r and (for coins) x from the engine's random source.
    static ChestPrize Draw(bool hasSprayCan, int chestNumber, bool sprayCanWon, std::string_view rateText);
};
