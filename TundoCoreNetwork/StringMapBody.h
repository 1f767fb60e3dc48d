#pragma once

#include <map>
#include <string>

namespace tundo {

// A flat JSON object of texts whose keys travel as given.
using StringMapBody = std::map<std::string, std::string>;

}  // namespace tundo
