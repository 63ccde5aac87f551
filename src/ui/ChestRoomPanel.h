#pragma once
#include "economy/ChestRoomPanel.h"
