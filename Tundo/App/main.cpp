#include "Tundo/App/AppInfo.h"
#include "TundoCoreNetwork/ApiConfig.h"

#include <cstdio>

int main() {
    std::printf("Tundo %s\n", tundo::AppInfo::version().c_str());
    std::printf("API base URL: %s\n", tundo::ApiConfig::baseURL().c_str());
    return 0;
}
