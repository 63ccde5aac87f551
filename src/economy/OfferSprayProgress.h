#pragma once
// The spray-can progress of the offer screen: after a sale (not on a chest-room
// turn) the bar moves towards the can being earned by the tuned step, and a
// full bar hands the can out: it is shown (as a turning 3D model when tuned so)
// with claim and lose-it buttons, and a claimed can may be used at once or
// left unselected. The finish stage ends after the bar or the player's answer.
class GameData;
class OfferPanel;

class OfferSprayProgress {
public:
    // A can is being earned and the bar moves (a step of 0 turns progress rewards off).
    static bool HasCanToEarn(const GameData* data, int increment);

    explicit OfferSprayProgress(OfferPanel& panel) : panel_(panel) {}

    void ProgressControll();
    void Claim();
    void LoseIt();
    void UseIt();
    void NotNow();
    void ShowProgressWidgets(bool on);
    // After the sale: a claimed can starts the next one from nothing; the shown model goes.
    void ResetAfterSale();

private:
    void FillBar();
    void ShowEarnedSprayCan();
    void PresentEarnedSprayCan();
    void HandOver(bool use);

    OfferPanel& panel_;
};
