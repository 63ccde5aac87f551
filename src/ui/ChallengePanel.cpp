#include "ui/ChallengePanel.h"

bool ChallengePanel::IsChallengeAccepted = false;
bool ChallengePanel::sendChallenge = false;
