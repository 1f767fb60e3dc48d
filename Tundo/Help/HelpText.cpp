// Nothing of its own: the help screens' text rules are the money screens'
// (HelpText.h).
#include "Tundo/Help/HelpText.h"
