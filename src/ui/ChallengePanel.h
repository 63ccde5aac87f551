#pragma once
// The customer-order panel. The flag says whether the level being played is
// an accepted customer order; the game flow clears it when the level ends.
class ChallengePanel {
public:
    static bool IsChallengeAccepted;
};
