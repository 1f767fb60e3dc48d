// The desktop clipboard as another program sees it (xclip), on the test
// run's display.

#include "Platform/Desktop/DesktopClipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

using namespace std::chrono_literals;
using namespace tundo::platform;
using namespace tundo::platform::desktop;

namespace {

std::string output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

} // namespace

TEST(DesktopClipboard, WhatIsCopiedHereIsPastedElsewhereAndTheOtherWayRound) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    if (std::system("command -v xclip >/dev/null 2>&1") != 0) GTEST_SKIP() << "xclip is not installed";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    {
        DesktopClipboard::Installation installed;
        // Other programs on the test run's display (window tests running
        // beside this one) may take the clipboard between a copy and the
        // paste, so each way gets a few tries; a clipboard that never
        // answers still fails them all.
        const std::string link = "https://tundo.test/join?ref=mia \xE2\x9C\x93";
        std::string pasted;
        for (int attempt = 0; attempt < 3 && pasted != link; ++attempt) {
            Pasteboard::general().setString(link);
            // The other program asks this process for the text, so the events
            // that carry its request are handled while it waits.
            auto paste = std::async(std::launch::async, [] { return output("timeout 10 xclip -o -selection clipboard"); });
            while (paste.wait_for(10ms) != std::future_status::ready) SDL_PumpEvents();
            pasted = paste.get();
        }
        EXPECT_EQ(pasted, link);

        std::optional<std::string> read;
        for (int attempt = 0; attempt < 3 && read != "copied elsewhere"; ++attempt) {
            ASSERT_EQ(std::system("printf 'copied elsewhere' | timeout 10 xclip -i -selection clipboard -loops 1 >/dev/null 2>&1 &"), 0);
            for (auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;) {
                read = Pasteboard::general().string();
                if (read == "copied elsewhere") break;
                SDL_Delay(20);
            }
        }
        EXPECT_EQ(read, "copied elsewhere");
    }
    // Without the desktop clipboard the process keeps its own text again.
    EXPECT_EQ(Pasteboard::general().string(), std::nullopt);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
