#include "ui/ChallengePanel.h"

bool ChallengePanel::IsChallengeAccepted = false;
