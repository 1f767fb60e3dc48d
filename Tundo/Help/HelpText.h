#pragma once

// Small text rules the help and support screens share: capitalizedWords, the
// same rule as the money screens' (one definition for the app, in
// Tundo/Earnings/ScreenText.cpp).

#include "Tundo/Earnings/ScreenText.h"
