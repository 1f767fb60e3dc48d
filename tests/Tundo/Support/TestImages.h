#pragma once

// Remote pictures in screen tests: PNG bytes for the server to answer a
// picture's address with, and the pictures a screen asked for. The harness
// sends picture downloads to its FakeServer, which names a request by its
// path under FakeServer::baseURL and by its whole URL on any other host.
//
//   app.server->on("GET", "https://cdn.tundo.test/a.png", 200, pngImage(40, 40));
//   EXPECT_EQ(pictureRequests(*app.server), (std::vector<std::string>{"https://cdn.tundo.test/a.png"}));

#include "Platform/Images/ImageCodec.h"
#include "tests/Tundo/Support/FakeServer.h"

#include <string>
#include <vector>

namespace tundo::testing {

// A plain grey picture of that many pixels.
inline std::string pngImage(int width, int height) {
    platform::PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0x80);
    auto bytes = platform::encodePNG(image);
    return std::string(bytes->begin(), bytes->end());
}

// The GET requests outside the API, in the order they were sent.
inline std::vector<std::string> pictureRequests(const FakeServer& server) {
    std::vector<std::string> paths;
    for (const auto& request : server.requests())
        if (request.method == "GET" && request.path.rfind("/api/", 0) != 0) paths.push_back(request.path);
    return paths;
}

} // namespace tundo::testing
