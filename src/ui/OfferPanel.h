#pragma once
#include "economy/OfferPanel.h"
