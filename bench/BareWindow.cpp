// The least a window of painted text takes: SDL2, Cairo and Pango, one line
// of text painted into a window of the app's first size, shown as the app
// shows its frames (a Cairo image uploaded to a streaming texture). The
// start-up benchmark runs it beside the app as its baseline.
//
//   BareWindow [WIDTH HEIGHT]   (points; GDK_SCALE=2 for two pixels a point)
//
// With TUNDO_FRAME_LOG naming a file, each frame shown appends a line as the
// app's frame log does, ending "presented at T ms" on the monotonic clock.
// Runs until its window is closed or the process is ended.

#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t ended = 0;

void end(int) { ended = 1; }

double monotonicMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 800;
    if (argc == 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: BareWindow [WIDTH HEIGHT]\n");
        return 2;
    }
    const char* scaleSetting = std::getenv("GDK_SCALE");
    const int scale = std::clamp(scaleSetting ? std::atoi(scaleSetting) : 1, 1, 4);
    std::signal(SIGTERM, end);
    std::signal(SIGINT, end);

    FILE* log = nullptr;
    if (const char* path = std::getenv("TUNDO_FRAME_LOG"); path && *path && std::strcmp(path, "0") != 0)
        log = std::strcmp(path, "1") == 0 ? stderr : std::fopen(path, "a");

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "BareWindow: %s\n", SDL_GetError());
        return 1;
    }
    const int pw = width * scale, ph = height * scale;
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pw, ph,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "BareWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "BareWindow: %s\n", SDL_GetError());
        return 1;
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    auto frame = [&](unsigned long number) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string("sans-serif 17");
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, "Welcome to the bare window", -1);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, 24, 64);
        pango_cairo_show_layout(cr, layout);
        pango_font_description_free(font);
        g_object_unref(layout);
        cairo_surface_flush(surface);
        SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (log) {
            std::fprintf(log, "frame %lu: presented at %.3f ms\n", number, monotonicMilliseconds());
            std::fflush(log);
        }
    };
    unsigned long frames = 0;
    frame(++frames);
    while (!ended) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) frame(++frames);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (log && log != stderr) std::fclose(log);
    return 0;
}
