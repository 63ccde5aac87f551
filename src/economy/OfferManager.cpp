#include "economy/OfferManager.h"
