/*
 * Defines the shared order state; both flags begin as false.
 */
#include "game/OrderChallenge.h"

bool OrderChallenge::accepted = false;
bool OrderChallenge::sendChallenge = false;
std::string OrderChallenge::clientImage;
