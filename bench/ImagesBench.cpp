// Cost of a photo's thumbnail: a 4000 x 3000 JPEG (made here, once) decoded
// and shrunk to a 300-point square at one and two pixels per point, through
// the app's downsampled image loader and the image layer under it, beside
// libvips' own thumbnail of the same bytes (its pixels computed, as ours are).
// The old path, decoding whole and then averaging, is kept for comparison.

#include "Platform/Images/ImageCodec.h"
#include "Tundo/Components/DownsampledAsyncImage.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <stdexcept>

using namespace tundo;

namespace {

// A photo-like picture: smooth colour gradients under fine noise, which JPEG
// keeps at about the size of a camera's photo of that many pixels.
const std::vector<std::uint8_t>& photo() {
    static const std::vector<std::uint8_t> bytes = [] {
        if (VIPS_INIT("bench") != 0) throw std::runtime_error("libvips does not start");
        VipsImage *xyz = nullptr, *x = nullptr, *y = nullptr, *noise = nullptr, *r = nullptr, *g = nullptr, *b = nullptr;
        VipsImage *rgb = nullptr, *bytesImage = nullptr;
        vips_xyz(&xyz, 4000, 3000, nullptr);
        vips_extract_band(xyz, &x, 0, nullptr);
        vips_extract_band(xyz, &y, 1, nullptr);
        vips_gaussnoise(&noise, 4000, 3000, "sigma", 12.0, "mean", 0.0, nullptr);
        vips_linear1(x, &r, 255.0 / 4000, 0, nullptr);
        vips_linear1(y, &g, 255.0 / 3000, 0, nullptr);
        VipsImage* sum = nullptr;
        vips_add(r, noise, &sum, nullptr);
        vips_linear1(sum, &b, -0.5, 200, nullptr);
        VipsImage* bands[] = {sum, g, b};
        vips_bandjoin(bands, &rgb, 3, nullptr);
        vips_cast_uchar(rgb, &bytesImage, nullptr);
        void* buffer = nullptr;
        std::size_t size = 0;
        if (vips_jpegsave_buffer(bytesImage, &buffer, &size, "Q", 90, nullptr) != 0)
            throw std::runtime_error(vips_error_buffer());
        std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size);
        g_free(buffer);
        for (VipsImage* i : {xyz, x, y, noise, r, g, b, sum, rgb, bytesImage}) g_object_unref(i);
        return out;
    }();
    return bytes;
}

void describe(benchmark::State& state) {
    state.counters["jpegKB"] = double(photo().size()) / 1024;
}

// The loader's whole step: decoded and shrunk, then kept as PNG bytes.
void BM_LoaderDownsample(benchmark::State& state) {
    const double scale = double(state.range(0));
    for (auto _ : state) {
        auto image = DownsampledAsyncImage::downsample(photo(), {300, 300}, scale);
        if (!image) state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(image);
    }
    describe(state);
}
BENCHMARK(BM_LoaderDownsample)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The image layer's thumbnail alone: the same work as libvips' own below,
// with the header check and the conversion to RGBA pixels.
void BM_DecodeThumbnail(benchmark::State& state) {
    const double pixels = 300.0 * double(state.range(0));
    for (auto _ : state) {
        auto image = platform::decodeThumbnail(photo(), pixels);
        if (!image) state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(image);
    }
    describe(state);
}
BENCHMARK(BM_DecodeThumbnail)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: libvips' thumbnail of the same bytes, its pixels written out.
void BM_VipsThumbnailBuffer(benchmark::State& state) {
    const int pixels = 300 * int(state.range(0));
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (vips_thumbnail_buffer(const_cast<std::uint8_t*>(photo().data()), photo().size(), &out, pixels, "height", pixels,
                                  nullptr) != 0) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        std::size_t size = 0;
        void* memory = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(out);
    }
    describe(state);
}
BENCHMARK(BM_VipsThumbnailBuffer)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Before: the whole picture decoded, then averaged down.
void BM_DecodeWholeThenShrink(benchmark::State& state) {
    const double pixels = 300.0 * double(state.range(0));
    for (auto _ : state) {
        auto whole = platform::decodeImage(photo());
        if (!whole) state.SkipWithError("no picture");
        auto small = platform::thumbnail(*whole, pixels);
        benchmark::DoNotOptimize(small);
    }
    describe(state);
}
BENCHMARK(BM_DecodeWholeThenShrink)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
