#pragma once

// What a screen includes: views and modifiers, state and environment members,
// and the layout hooks (scroll and geometry readers, custom layouts).

#include "Platform/UI/Layout.h"
#include "Platform/UI/State.h"
#include "Platform/UI/View.h"
