// The camera: from opening it to its first picture on the main loop, and the
// still's JPEG encoding, each beside GStreamer's own gst-launch-1.0 running
// the same pipeline (whose figure includes starting the program). The camera
// is the tests' one: a GStreamer test picture offered on a PipeWire and
// WirePlumber of this run's own.

#include "Platform/Camera/DesktopCamera.h"
#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "Platform/Runtime/EventLoops.h"
#include "tests/Support/TestCamera.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tundo;
using namespace std::chrono_literals;

constexpr int width = 1280, height = 720;

testing::TestCamera& camera() {
    static testing::TestCamera shared({.withCamera = true, .width = width, .height = height});
    return shared;
}

void run(benchmark::State& state, const std::string& command) {
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void BM_OpenToFirstFrame(benchmark::State& state) {
    if (!camera().failure().empty()) return state.SkipWithError(camera().failure().c_str());
    platform::RealRuntime runtime;
    platform::Camera::System system = platform::DesktopCamera::system({.portalBus = "off"});
    for (auto _ : state) {
        bool seen = false;
        platform::CameraStream::Events events;
        events.frame = [&seen] { seen = true; };
        auto stream = system.open(std::move(events));
        if (!runtime.loop().runUntil([&] { return seen; }, 10s)) state.SkipWithError("no picture came");
        stream.reset();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_GstLaunchFirstFrame(benchmark::State& state) {
    if (!camera().failure().empty()) return state.SkipWithError(camera().failure().c_str());
    run(state, "gst-launch-1.0 -q pipewiresrc num-buffers=1 ! videoconvert ! video/x-raw,format=BGRx ! fakesink");
}
BENCHMARK(BM_GstLaunchFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A camera-sized frame with something in it, as raw BGRx.
std::vector<std::uint8_t> frame() {
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t(y) * width + x) * 4;
            p[0] = std::uint8_t(x * 255 / width), p[1] = std::uint8_t(y * 255 / height), p[2] = std::uint8_t((x ^ y) & 0xFF), p[3] = 0;
        }
    return pixels;
}

void BM_StillEncoding(benchmark::State& state) {
    const auto pixels = frame();
    for (auto _ : state) {
        auto jpeg = platform::encodePixelsAsJPEG(pixels.data(), pixels.size(), width, height, std::size_t(width) * 4, 0.9);
        benchmark::DoNotOptimize(jpeg);
    }
}
BENCHMARK(BM_StillEncoding)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GstLaunchStillEncoding(benchmark::State& state) {
    run(state, "gst-launch-1.0 -q videotestsrc num-buffers=1 ! video/x-raw,format=BGRx,width=" + std::to_string(width) +
                   ",height=" + std::to_string(height) + " ! jpegenc quality=90 ! fakesink");
}
BENCHMARK(BM_GstLaunchStillEncoding)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
