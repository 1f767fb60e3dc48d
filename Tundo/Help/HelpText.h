#pragma once

// Small text rules the help and support screens share: capitalizedWords, the
// app's one rule (Tundo/Components/TextRules.h).

#include "Tundo/Components/TextRules.h"
