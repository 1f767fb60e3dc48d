#include "Platform/Desktop/DesktopWindow.h"

#include "Platform/Accessibility/AccessibilityBridge.h"
#include "Platform/Config/AppResources.h"
#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/DesktopClipboard.h"
#include "Platform/Desktop/FramePainter.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Platform/Desktop/WindowInput.h"
#include "Platform/Desktop/WorkHold.h"
#include "Platform/Desktop/detail/X11Settings.h"
#include "Platform/Desktop/detail/X11WindowCopy.h"
#include "Platform/Files/DesktopFileDialog.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Push/DesktopPush.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/FirstFrame.h"
#include "Platform/Runtime/InFlight.h"
#include "Platform/Runtime/ThreadMemory.h"
#include "Platform/Text/Formatting.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <future>
#include <optional>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace tundo::platform::desktop {

namespace {
std::vector<ui::Rect> usableDisplayAreas() {
    std::vector<ui::Rect> areas;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            areas.push_back({double(r.x), double(r.y), double(r.w), double(r.h)});
    }
    return areas;
}

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The frame log: with TUNDO_FRAME_LOG set ("1" for standard error, else a
// file to append to), one line per frame with where its time went, from
// the first event after the last frame to the frame presented. Off, it
// costs a test of `out` per turn of the loop.
struct FrameLog {
    FILE* out = nullptr;
    bool ownsFile = false;
    std::uint64_t frames = 0;
    // The frame being made: started at its first event, wake-up or timer.
    std::optional<Clock::time_point> start;
    // The window thread's processor time and page faults: a frame that
    // waited for the processor (other threads on its cores) or touched new
    // memory takes longer than its work.
    struct Usage {
        double cpu = 0;  // ms
        long faults = 0;
        Usage operator-(const Usage& o) const { return {cpu - o.cpu, faults - o.faults}; }
        Usage& operator+=(const Usage& o) {
            cpu += o.cpu;
            faults += o.faults;
            return *this;
        }
        static Usage now() {
            rusage u{};
            getrusage(RUSAGE_THREAD, &u);
            auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
            return {ms(u.ru_utime) + ms(u.ru_stime), u.ru_minflt + u.ru_majflt};
        }
    };
    Usage usageStart, usageCarried;
    Usage usage() const {
        Usage u = usageCarried;
        if (start) u += Usage::now() - usageStart;
        return u;
    }
    Clock::duration events{}, rebuild{}, layout{};
    // The frame's time before it was held back (for the next refresh, or
    // for its pictures): the holds themselves are no part of it.
    Clock::duration carried{};
    // What came for the frame: input events, wake-ups (work posted from
    // other threads: answers, fetched pictures), pictures decoded.
    int inputs = 0, wakeUps = 0, decodedPictures = 0;

    FrameLog() {
        const char* setting = std::getenv("TUNDO_FRAME_LOG");
        if (!setting || !*setting || std::strcmp(setting, "0") == 0) return;
        if (std::strcmp(setting, "1") == 0 || std::strcmp(setting, "stderr") == 0) {
            out = stderr;
        } else if ((out = std::fopen(setting, "a"))) {
            ownsFile = true;
        } else {
            std::fprintf(stderr, "tundo: cannot write the frame log to %s\n", setting);
        }
    }
    ~FrameLog() {
        if (ownsFile) std::fclose(out);
    }
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    explicit operator bool() const { return out != nullptr; }
    void discard() {
        start.reset();
        usageCarried = {};
        events = rebuild = layout = carried = {};
        inputs = wakeUps = decodedPictures = 0;
    }
    void hold() {
        if (start) {
            carried += Clock::now() - *start;
            usageCarried += Usage::now() - usageStart;
        }
        start.reset();
    }
    // From the frame's first event to `end`, less its holds.
    double total(Clock::time_point end, Clock::time_point fallback) const {
        return milliseconds(carried + (end - start.value_or(fallback)));
    }
    void begin() {
        if (start) return;
        start = Clock::now();
        usageStart = Usage::now();
    }
    // Time spent handling events and posted work since `from`, less the
    // host's passes in it (counted as rebuild and layout).
    void handled(Clock::time_point from, ui::ViewHost& host) {
        auto taken = passes(host);
        // A pass begun before `from` (a held frame's render) is counted whole
        // as rebuild and layout, so what is left here can be less than none.
        events += std::max(Clock::duration{}, Clock::now() - from - taken);
    }
    // The host's passes since the last look; gives their total.
    Clock::duration passes(ui::ViewHost& host) {
        auto times = host.takePassTimes();
        rebuild += times.rebuild;
        layout += times.layout;
        return times.rebuild + times.layout;
    }
};

DesktopWindow* gShownWindow = nullptr;

// What prepareWindow began.
struct Prepared {
    std::future<std::shared_ptr<PangoTextMeasurer>> text;
    bool video = false;
};
Prepared gPrepared;

// The app's icon on the window (_NET_WM_ICON), from its resources; a window
// without it still opens.
void setAppIcon(SDL_Window* window) {
    const auto file = AppResources::directory() / "images" / "AppIcon.png";
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    const cairo_format_t format = cairo_image_surface_get_format(png);
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
        const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
        const int stride = cairo_image_surface_get_stride(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        // Cairo keeps alpha premultiplied; SDL takes it straight.
        std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint32 p = reinterpret_cast<const Uint32*>(data + std::size_t(y) * std::size_t(stride))[x];
                Uint32 a = format == CAIRO_FORMAT_RGB24 ? 255 : p >> 24;
                auto straight = [a](Uint32 c) { return a == 0 ? 0 : std::min<Uint32>(255, (c * 255 + a / 2) / a); };
                pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                    a << 24 | straight(p >> 16 & 0xff) << 16 | straight(p >> 8 & 0xff) << 8 | straight(p & 0xff);
            }
        if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    cairo_surface_destroy(png);
}

// The window's size and its least size, in pixels, set in the order that
// takes it through no other size: SDL grows a window smaller than a new
// least size to it at once, and holds a size to the least size in force.
// (A window made at its size in points and opened at twice the scale went
// through the smallest phone's height first; the server's word of that
// size, read after the first frame, made SDL's window surface anew, a
// whole window's put, for the second.)
void setWindowSize(SDL_Window* window, ui::Size size, ui::Size least, double unitsPerPoint) {
    auto pixels = [&](double points) { return int(std::lround(points * unitsPerPoint)); };
    const int width = pixels(size.width), height = pixels(size.height);
    const int leastWidth = pixels(least.width), leastHeight = pixels(least.height);
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(window, &w, &h);
    const bool growing = leastWidth > w || leastHeight > h;
    if (!growing) SDL_SetWindowMinimumSize(window, leastWidth, leastHeight);
    SDL_SetWindowSize(window, width, height);
    if (growing) SDL_SetWindowMinimumSize(window, leastWidth, leastHeight);
}

// A key, text, click or wheel notch: what a person does (not the pointer
// merely passing over).
bool isActionInput(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return true;
    default:
        return false;
    }
}

// Ctrl+Q quits and Ctrl+W closes the window, which ends the app with it.
bool isCloseShortcut(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN) return false;
    const Uint16 mod = e.key.keysym.mod;
    if ((mod & KMOD_CTRL) == 0 || (mod & (KMOD_SHIFT | KMOD_ALT | KMOD_GUI)) != 0) return false;
    return e.key.keysym.sym == SDLK_q || e.key.keysym.sym == SDLK_w;
}

} // namespace

struct DesktopWindow::Impl {
    ui::ViewHost& host;
    std::shared_ptr<const PangoTextMeasurer> text;
    Renderer renderer;
    FramePainter painter{renderer};
    SDL_Window* window = nullptr;
    // The pixels reach the screen through SDL's renderer where it draws with
    // the GPU (the canvas uploaded to a texture where it changed, the window
    // then drawn whole); without one, straight into the window's own
    // surface, of which only the rectangles that changed are put on the
    // screen (a whole window of 2880 x 1800 pixels takes some 10 ms to put).
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    FrameLog log;
    Uint32 wakeEvent = 0;
    std::atomic<bool> wakePending{false};
    // Counts the loop's wake-ups: work posted (from any thread) or a timer added.
    std::atomic<std::uint64_t> posts{0};
    std::uint64_t frames = 0;
    std::uint64_t paintedRender = ~std::uint64_t(0);
    bool needsPresent = true;
    // The window's own pixels are to be put again (it was resized, exposed,
    // or its surface made anew), though the canvas may not have changed: a
    // frame whose paint changed no pixel still puts them.
    bool putAgain = true;
    // Pixels per point, and the window's coordinates per point: on X11 a
    // window is sized in pixels, so both are the desktop's scale; where the
    // compositor gives points (Wayland) the second is 1.
    double scale = 1;
    double unitsPerPoint = 1;
    ui::Size points;
    std::optional<ui::UserInterfaceSizeClass> sizeClass;
    std::unique_ptr<detail::X11Settings> x11;
    WindowInput* input = nullptr;
    WindowGeometry geometry;
    std::function<void()> onActivate;
    std::function<void()> onFrame;
    std::function<void(bool)> onFocus;
    std::function<bool(const DesktopWindow::Key&)> keySnooper;
    // A snooper took the last key: what SDL makes of it is dropped.
    bool keyTaken = false;
    std::optional<DesktopClipboard::Installation> clipboard;
    std::optional<ui::Rect> inputRect;
    // The type scale's faces not made yet, the next one last.
    std::vector<ui::Font> fontsToPrepare;
    bool fontsStarted = false;
    // Their fallback fonts' metrics not made yet, made once a request has
    // been on its way (data, and the texts people wrote, are coming), and
    // so is the monospaced face (codes and secrets, signed in only).
    std::vector<ui::Font> fallbacksToPrepare;
    std::vector<ui::Font> dataFontsToPrepare;
    bool dataComing = false;
    bool formattingPrepared = false;
    // The text styles at the weights screens give them, whose glyphs Cairo
    // renders at each size anew: the first frame drawing a size took some
    // 4 ms more for its letters (FreeType's outlines and Cairo's glyph
    // cache). Painted offscreen once a person has acted (Welcome alone
    // needs none of that memory), the next one last.
    std::vector<ui::Font> glyphsToPrepare;
    bool personActed = false;
    static std::vector<ui::Font> glyphFonts() {
        const ui::Font styles[] = {ui::Font::body,     ui::Font::subheadline, ui::Font::footnote, ui::Font::caption,
                                   ui::Font::callout,  ui::Font::headline,    ui::Font::title3,   ui::Font::title2,
                                   ui::Font::caption2, ui::Font::title,       ui::Font::largeTitle};
        std::vector<ui::Font> fonts(std::begin(styles), std::end(styles));
        for (ui::FontWeight weight : {ui::FontWeight::semibold, ui::FontWeight::bold, ui::FontWeight::medium})
            for (const ui::Font& style : styles)
                if (style.weight != weight) fonts.push_back(style.weighted(weight));
        std::reverse(fonts.begin(), fonts.end());
        return fonts;
    }
    // The printable ASCII letters in `font`, painted at the window's scale.
    void prepareGlyphs(const ui::Font& font) {
        std::string letters;
        for (char c = 0x21; c < 0x7F; ++c) letters += c;
        ui::DrawCommand c;
        c.kind = ui::DrawCommand::Kind::text;
        c.text = letters;
        c.font = font;
        c.style = ui::Color::black;
        const double width = 240;
        const ui::Size size = text->measure(letters, font, width, std::nullopt).size;
        c.rect = {0, 0, width, size.height};
        Canvas canvas(int(std::ceil(width * scale)), int(std::ceil(size.height * scale)));
        renderer.paint({c}, canvas, scale);
    }
    // What waits for the first frame, and is then done while idle.
    std::deque<std::function<void()>> afterFirstFrame;

    // Pictures are decoded on a thread of the window's own, never on this
    // one (nor behind the app's background work): a frame that names
    // pictures not decoded yet waits for them (events and posted work go on
    // meanwhile), then shows them all at once.
    struct Decoded {
        std::mutex mutex;
        std::vector<Renderer::Decoding> done;
        // Wakes the window; unset while it does not run.
        std::function<void()> wake;
    };
    std::shared_ptr<Decoded> decoded = std::make_shared<Decoded>();
    // Keys of the pictures on their way.
    std::set<std::string> decoding;
    bool waitingForPictures = false;
    ThreadPool decoder{1};
    // Where presenting does not wait for the display's refresh (no GPU, as
    // under Xvfb), frames are made no more often than it refreshes.
    std::optional<Clock::duration> frameInterval;
    Clock::time_point lastPresented;
    // A frame that work brought waits for the work under way (WorkHold.h).
    // Events are handled meanwhile, and a person's input ends the wait.
    WorkHold hold;
    bool backgroundBusy() const { return (background && background->busy()) || requestsInFlight() > 0; }
    bool inputSinceFrame = false;
    ThreadPool* background = nullptr;
    // The background was busy before the loop last ran its work, so what it
    // posted as it ended may still wait for the next turn.
    bool busyBefore = false;
    // The frame due now as the hold sees it (`workDue`: the loop has posted
    // work or a timer due now).
    WorkHold::Turn holdTurn(bool workDue) const {
        return {Clock::now(), frames > 0 && !needsPresent && !inputSinceFrame && !host.isAnimating(),
                workDue || busyBefore || backgroundBusy()};
    }

    // The pictures the frame waits for.
    std::vector<std::string> awaited;

    void startDecoding(std::vector<Renderer::Decoding> pictures) {
        for (Renderer::Decoding& d : pictures) {
            if (!decoding.insert(d.key()).second) continue;
            decoder.post([d = std::move(d), to = decoded]() mutable {
                d.decode();
                std::lock_guard lock(to->mutex);
                to->done.push_back(std::move(d));
                if (to->wake) to->wake();
            });
        }
    }
    // Keeps what was decoded; whether the frame still waits for some.
    bool keepDecoded() {
        std::vector<Renderer::Decoding> done;
        {
            std::lock_guard lock(decoded->mutex);
            done.swap(decoded->done);
        }
        if (log) log.decodedPictures += int(done.size());
        bool letGo = false;
        for (Renderer::Decoding& d : done) {
            decoding.erase(d.key());
            letGo = renderer.keep(std::move(d)) || letGo;
        }
        // A whole decode let go of here was the decoder's: its pages go
        // back on its own thread.
        if (letGo) decoder.post(giveBackFreedMemory);
        std::erase_if(awaited, [&](const std::string& key) { return !decoding.contains(key); });
        return !awaited.empty();
    }

    Impl(ui::ViewHost& h, std::shared_ptr<const PangoTextMeasurer> t) : host(h), text(t), renderer(std::move(t)) {
        fontsToPrepare = PangoTextMeasurer::typeScaleFonts();
        std::reverse(fontsToPrepare.begin(), fontsToPrepare.end());
        fallbacksToPrepare = fontsToPrepare;
        glyphsToPrepare = glyphFonts();
        std::erase_if(fontsToPrepare, [this](const ui::Font& font) {
            if (font.design != ui::FontDesign::monospaced) return false;
            dataFontsToPrepare.push_back(font);
            return true;
        });
        // The bundled pictures (a few small ones) are decoded from the
        // start, before a screen shows them.
        startDecoding(renderer.bundledPictures(1 << 20));
        // The frame check: each partial repaint compared with a whole paint.
        if (const char* check = std::getenv("TUNDO_FRAME_CHECK"); check && *check && std::strcmp(check, "0") != 0)
            painter.setChecksFrames(true);
    }

    // Work that would stall a frame, done in turns with nothing to do (no
    // event waiting, no timer due soon), a piece a turn: first what the
    // start left until the first frame was shown. A first text in a new
    // face waits some milliseconds for Pango to make its font, and a screen
    // of several faces would stall its first frame for tens of them: the
    // type scale's faces are made next. Then the host's own: the margins
    // of new lazy stacks (not while a frame waits for work: that frame
    // would take them in), and tidying what its layout keeps.
    bool useIdleTurn(std::optional<MainLoop::Duration> untilNext) {
        dataComing = dataComing || requestsInFlight() > 0;
        if ((untilNext && *untilNext < std::chrono::milliseconds(8)) || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return false;
        if (frames > 0 && !afterFirstFrame.empty()) {
            auto work = std::move(afterFirstFrame.front());
            afterFirstFrame.pop_front();
            work();
            return true;
        }
        if (!fontsToPrepare.empty()) {
            // All of them matched at once on Pango's threads, each made in a turn.
            if (!fontsStarted) text->startFonts(fontsToPrepare);
            fontsStarted = true;
            text->prepareFont(fontsToPrepare.back());
            fontsToPrepare.pop_back();
            return true;
        }
        // Then the type scale's glyphs, not while a frame waits for work.
        if (personActed && !hold.held() && !glyphsToPrepare.empty()) {
            prepareGlyphs(glyphsToPrepare.back());
            glyphsToPrepare.pop_back();
            return true;
        }
        // The faces only screens with data show, and then the fallbacks: a
        // screen that shows data (texts with emoji and symbols in them)
        // makes their fonts' metrics in its first frame with it otherwise;
        // a screen of the app's own texts alone needs none of that memory.
        if (dataComing && !dataFontsToPrepare.empty()) {
            text->prepareFont(dataFontsToPrepare.back());
            dataFontsToPrepare.pop_back();
            return true;
        }
        if (dataComing && !fallbacksToPrepare.empty()) {
            text->prepareFallbackFonts(fallbacksToPrepare.back());
            fallbacksToPrepare.pop_back();
            return true;
        }
        // So are its numbers, amounts and dates: ICU's formatting half is
        // loaded, and its formatters made, while the data is on its way.
        if (dataComing && !formattingPrepared) {
            formattingPrepared = true;
            prepareFormatting();
            return true;
        }
        return !hold.held() && host.useIdleTurn();
    }

    ~Impl() {
        // Nothing waits for a frame that will not come.
        if (frames == 0)
            for (auto& work : takeWorkAfterFirstFrame()) work();
        files::setDialogParentWindow({});
        clipboard.reset();
        windowCopy.reset();
        if (texture) SDL_DestroyTexture(texture);
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    double desktopUnitsPerPoint() {
        if (!x11) return 1;
        x11->watch();
        return desktopScale(x11->read());
    }

    void measure() {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (sdlRenderer) SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
        else SDL_GetWindowSizeInPixels(window, &pw, &ph);
        double backing = w > 0 ? double(pw) / double(w) : 1;
        if (backing <= 0) backing = 1;
        const double newScale = unitsPerPoint * backing;
        // A window manager that ignores the minimum (or none at all) can
        // still make the window smaller: the screen keeps its minimum size
        // then, drawn from the top left and cut off by the window.
        points = {std::max(double(std::max(1, w)) / unitsPerPoint, DesktopWindow::minimumSize.width),
                  std::max(double(std::max(1, h)) / unitsPerPoint, DesktopWindow::minimumSize.height)};
        if (newScale != scale || !sizeClass) {
            scale = newScale;
            ui::setMainDisplayScale(scale);
            host.environment<ui::DisplayScaleKey>(scale);
        }
        if (auto c = ui::horizontalSizeClassForWidth(points.width); c != sizeClass) {
            sizeClass = c;
            host.environment<ui::HorizontalSizeClassKey>(c);
        }
        if (host.viewport() != points) host.setViewport(points);
        if (input) input->setUnitsPerPoint(unitsPerPoint);
        rememberGeometry();
    }

    // The size and place to come back to: not a maximised, full-screen or
    // minimised one.
    void rememberGeometry() {
        if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        geometry = {{double(w) / unitsPerPoint, double(h) / unitsPerPoint}, ui::Point{double(x), double(y)}};
    }

    // The desktop's scale changed (or the window went to another monitor):
    // the window keeps its size in points, so it is as large to the eye.
    void rescale() {
        const double units = desktopUnitsPerPoint();
        if (units == unitsPerPoint) return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        // No larger than its display, though: a window twice as large in
        // pixels may no longer fit on it.
        const WindowGeometry kept =
            fitToDisplays({points, ui::Point{double(x), double(y)}}, usableDisplayAreas(), units, DesktopWindow::minimumSize);
        unitsPerPoint = units;
        setWindowSize(window, kept.size, DesktopWindow::minimumSize, units);
        if (kept.position && (int(std::lround(kept.position->x)) != x || int(std::lround(kept.position->y)) != y))
            SDL_SetWindowPosition(window, int(std::lround(kept.position->x)), int(std::lround(kept.position->y)));
        measure();
        needsPresent = true;
    }

    // Each gives the moment the pixels were handed over, before they were
    // put on the screen, when `timed` (for the frame log).
    Clock::time_point presentThroughRenderer(const Canvas& canvas, const std::vector<PixelRect>& damage, int pw, int ph, bool timed) {
        bool whole = false;
        if (!texture || textureWidth != pw || textureHeight != ph) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
            if (!texture) throw WindowError(std::string("cannot make the window's texture: ") + SDL_GetError());
            textureWidth = pw;
            textureHeight = ph;
            whole = true;
        }
        // Only the pixels that changed go to the texture.
        if (whole) {
            SDL_UpdateTexture(texture, nullptr, canvas.data(), canvas.stride());
        } else {
            const std::uint8_t* pixels = canvas.data();
            for (const PixelRect& r : damage) {
                SDL_Rect area{r.x, r.y, r.width, r.height};
                SDL_UpdateTexture(texture, &area, pixels + std::size_t(r.y) * std::size_t(canvas.stride()) + std::size_t(r.x) * 4,
                                  canvas.stride());
            }
        }
        const auto uploaded = timed ? Clock::now() : Clock::time_point{};
        SDL_RenderClear(sdlRenderer);
        SDL_Rect drawn{0, 0, pw, ph};
        SDL_RenderCopy(sdlRenderer, texture, nullptr, &drawn);
        SDL_RenderPresent(sdlRenderer);
        return uploaded;
    }

    // Into the window's surface where the canvas changed, and only those
    // rectangles put on the screen; all of it after the surface is made
    // anew (the window resized) or exposed.
    bool wholeSurface = true;
    SDL_Surface* surfaceShown = nullptr;
    // On X11, a scroll's moved pixels are moved by the server.
    std::unique_ptr<detail::X11WindowCopy> windowCopy;
    Clock::time_point presentDirectly(const Canvas& canvas, const std::vector<PixelRect>& damage, int pw, int ph, bool timed) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) throw WindowError(std::string("cannot draw into the window: ") + SDL_GetError());
        const bool whole = wholeSurface || surface != surfaceShown;
        surfaceShown = surface;
        wholeSurface = false;
        std::vector<SDL_Rect> rects;
        // The canvas is opaque where it is shown: a surface of the same
        // channels, with or without alpha, takes its rows as they are.
        const SDL_PixelFormat& f = *surface->format;
        const bool sameChannels = f.BytesPerPixel == 4 && f.Rmask == 0xff0000 && f.Gmask == 0xff00 && f.Bmask == 0xff;
        auto copy = [&](SDL_Rect r) {
            r.w = std::min(r.w, std::min(pw, surface->w) - r.x);
            r.h = std::min(r.h, std::min(ph, surface->h) - r.y);
            if (r.w <= 0 || r.h <= 0) return;
            const std::uint8_t* from = canvas.data() + std::size_t(r.y) * std::size_t(canvas.stride()) + std::size_t(r.x) * 4;
            auto* to = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(r.y) * std::size_t(surface->pitch) +
                       std::size_t(r.x) * f.BytesPerPixel;
            if (sameChannels)
                for (int y = 0; y < r.h; ++y)
                    std::memcpy(to + std::size_t(y) * std::size_t(surface->pitch), from + std::size_t(y) * std::size_t(canvas.stride()),
                                std::size_t(r.w) * 4);
            else
                SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, canvas.stride(), f.format, to, surface->pitch);
            rects.push_back(r);
        };
        auto put = [&] {
            if (!rects.empty() && SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size())) != 0)
                throw WindowError(std::string("cannot show the window's pixels: ") + SDL_GetError());
        };
        const auto& scroll = painter.lastScroll();
        detail::X11WindowCopy::Area moved;
        if (scroll) {
            moved.x = std::clamp(scroll->area.x, 0, pw);
            moved.y = std::clamp(scroll->area.y, 0, ph);
            moved.width = std::min(scroll->area.width, pw - moved.x);
            moved.height = std::min(scroll->area.height, ph - moved.y);
        }
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        if (whole) {
            copy({0, 0, pw, ph});
        } else if (scroll && windowCopy && windowCopy->moveRows(moved, scroll->dy)) {
            // The server moved what the window shows: only what was painted
            // goes to it (the surface's other pixels are not shown again
            // before they are copied anew).
            for (const PixelRect& r : scroll->painted) copy({r.x, r.y, r.width, r.height});
        } else {
            for (const PixelRect& r : damage) copy({r.x, r.y, r.width, r.height});
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        const auto uploaded = timed ? Clock::now() : Clock::time_point{};
        put();
        // Where a move copied pixels another window covered, those are put.
        if (windowCopy)
            if (auto unshown = windowCopy->takeUnshownCopies(); !unshown.empty()) {
                rects.clear();
                if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
                for (const auto& a : unshown) copy({std::max(0, a.x), std::max(0, a.y), a.width, a.height});
                if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
                put();
            }
        return uploaded;
    }

    void paint() {
        int pw = std::max(1, int(std::lround(points.width * scale)));
        int ph = std::max(1, int(std::lround(points.height * scale)));
        // Timed only for the frame log.
        auto now = [this] { return log ? Clock::now() : Clock::time_point{}; };
        auto started = now();
        auto commands = host.drawList();
        keepDecoded();
        auto pictures = renderer.picturesToDecode(commands, scale);
        awaited.clear();
        for (const Renderer::Decoding& d : pictures) awaited.push_back(d.key());
        startDecoding(std::move(pictures));
        waitingForPictures = !awaited.empty();
        if (waitingForPictures) return;
        auto listed = now();
        const auto& damage = painter.paint(std::move(commands), pw, ph, scale, host.backgroundColor());
        // Bundled pictures drawn smaller than they are, made at that size
        // beside the window, for the frames after this one.
        startDecoding(renderer.picturesToShrink());
        auto painted = now();
        if (const auto& stats = painter.lastStats(); stats.differingPixels >= 0) {
            const PixelRect& b = stats.differingBounds;
            std::fprintf(log ? log.out : stderr, "frame check: %s, %lld pixels differ from a whole paint, within %d,%d %dx%d\n",
                         painter.lastScroll() ? "moved" : "changed", stats.differingPixels, b.x, b.y, b.width, b.height);
        }
        // The host's passes this frame shows (renders and animation frames).
        const std::uint64_t passes =
            paintedRender == ~std::uint64_t(0) ? host.renderCount() : host.renderCount() - paintedRender;
        paintedRender = host.renderCount();
        hold.end();
        inputSinceFrame = false;
        // A render that changed no pixel shows nothing: no frame.
        if (damage.empty() && !putAgain) {
            needsPresent = false;
            if (log) {
                log.passes(host);
                std::fprintf(log.out,
                             "no frame: %.2f ms = events %.2f + rebuild %.2f + layout %.2f + draw list %.2f + paint %.2f; "
                             "%d commands, no pixel changed\n",
                             log.total(painted, started), milliseconds(log.events), milliseconds(log.rebuild),
                             milliseconds(log.layout), milliseconds(listed - started), milliseconds(painted - listed),
                             painter.lastStats().commands);
                std::fflush(log.out);
                log.discard();
            }
            return;
        }
        const Canvas& canvas = *painter.canvas();
        auto uploaded = sdlRenderer ? presentThroughRenderer(canvas, damage, pw, ph, bool(log))
                                    : presentDirectly(canvas, damage, pw, ph, bool(log));
        needsPresent = false;
        putAgain = false;
        lastPresented = Clock::now();
        if (++frames == 1) {
            auto held = takeWorkAfterFirstFrame();
            afterFirstFrame.insert(afterFirstFrame.begin(), std::make_move_iterator(held.begin()), std::make_move_iterator(held.end()));
        }
        if (log) {
            auto presented = now();
            const FrameLog::Usage usage = log.usage();
            log.passes(host);
            const auto& stats = painter.lastStats();
            const double all = double(pw) * double(ph);
            std::fprintf(
                log.out,
                "frame %llu: %.2f ms = events %.2f + rebuild %.2f + layout %.2f + draw list %.2f + paint %.2f + "
                "upload %.2f + present %.2f; %d commands, %.1f%% painted, %.1f%% moved, %llu passes; "
                "after %d inputs, %d wake-ups, %d pictures decoded; %.2f ms on the processor, %ld page faults; presented at %.3f ms\n",
                static_cast<unsigned long long>(++log.frames), log.total(presented, started), milliseconds(log.events),
                milliseconds(log.rebuild), milliseconds(log.layout), milliseconds(listed - started), milliseconds(painted - listed),
                milliseconds(uploaded - painted), milliseconds(presented - uploaded), stats.commands, 100 * stats.paintedPixels / all,
                100 * stats.movedPixels / all, static_cast<unsigned long long>(passes), log.inputs, log.wakeUps, log.decodedPictures,
                usage.cpu, usage.faults, milliseconds(presented.time_since_epoch()));
            std::fflush(log.out);
            log.discard();
        }
    }

    // False when the window is to close.
    bool dispatch(const SDL_Event& e, WindowInput& input) {
        if (e.type == wakeEvent) {
            wakePending = false;
            if (log) ++log.wakeUps;
            return true;
        }
        if (isActionInput(e)) {
            inputSinceFrame = true;
            personActed = true;
            if (log) ++log.inputs;
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                rescale();
                [[fallthrough]];
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                measure();
                needsPresent = true;
                putAgain = true;
                wholeSurface = true;
                break;
            case SDL_WINDOWEVENT_MOVED:
                rememberGeometry();
                if (onFrame) onFrame();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                // The canvas holds the last frame whole: only the window
                // lost its pixels.
                needsPresent = true;
                putAgain = true;
                wholeSurface = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (onFocus) onFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                host.environment<ui::ScenePhaseKey>(ui::ScenePhase::background);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                host.environment<ui::ScenePhaseKey>(ui::ScenePhase::active);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                host.environment<ui::ScenePhaseKey>(ui::ScenePhase::active);
                if (onFocus) onFocus(true);
                if (onActivate) onActivate();
                break;
            default:
                break;
            }
        }
        if (auto key = x11 && keySnooper ? detail::keyOf(e) : std::nullopt) {
            keyTaken = keySnooper({key->pressed, key->keysym, key->keycode, key->state, key->text, key->time});
            return true;
        }
        if (keyTaken && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING)) return true;
        if (x11 && x11->changedBy(e)) {
            rescale();
            return true;
        }
        if (isCloseShortcut(e)) return false;
        return input.handle(e) != WindowInput::Outcome::quit;
    }
};

DesktopWindow::DesktopWindow(ui::ViewHost& host, const std::string& title, ui::Size size,
                             std::shared_ptr<const PangoTextMeasurer> text, std::optional<ui::Point> position, bool firstOpening) {
    if (!text) throw std::invalid_argument("a window needs a text measurer");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
    try {
        impl_ = std::make_unique<Impl>(host, text);
    } catch (...) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    Impl& im = *impl_;
    // Hidden until it has its size at the desktop's scale, which is asked
    // of the display the window is on.
    im.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 int(std::lround(std::max(size.width, minimumSize.width))),
                                 int(std::lround(std::max(size.height, minimumSize.height))),
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!im.window) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
    // First: a renderer may make the window anew (for OpenGL), at the place
    // and size it was made with.
    // With no renderer that draws with the GPU the window's own surface
    // takes the pixels (presentDirectly). On an X server without GLX none is
    // tried, nor by SDL for the window's surface: the GL libraries a try
    // loads stay in the process (about 1 MB).
    if (detail::x11LacksGLX(im.window)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        im.sdlRenderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!im.sdlRenderer) im.sdlRenderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_ACCELERATED);
    }
    im.x11 = detail::X11Settings::forWindow(im.window);
    if (!im.sdlRenderer) im.windowCopy = detail::X11WindowCopy::forWindow(im.window);
    SDL_RendererInfo rendererInfo{};
    if (!im.sdlRenderer || SDL_GetRendererInfo(im.sdlRenderer, &rendererInfo) != 0 || !(rendererInfo.flags & SDL_RENDERER_PRESENTVSYNC)) {
        SDL_DisplayMode mode{};
        const int hertz = SDL_GetWindowDisplayMode(im.window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        im.frameInterval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
        im.hold.setLimit(2 * *im.frameInterval);
    }
    const double u = im.unitsPerPoint = im.desktopUnitsPerPoint();
    const std::vector<ui::Rect> displays = usableDisplayAreas();
    if (firstOpening) size = firstWindowSizeOn(size, displays, u, minimumSize);
    WindowGeometry fitted = fitToDisplays({size, position}, displays, u, minimumSize);
    setWindowSize(im.window, fitted.size, minimumSize, u);
    // SDL centred it for the size it was made at; again for this one.
    if (fitted.position) SDL_SetWindowPosition(im.window, int(std::lround(fitted.position->x)), int(std::lround(fitted.position->y)));
    else SDL_SetWindowPosition(im.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    holdWorkUntilFirstFrame();
    // The window manager's icon need not hold the first frame back.
    SDL_Window* shown = im.window;
    im.afterFirstFrame.push_back([shown] { setAppIcon(shown); });
    im.wakeEvent = SDL_RegisterEvents(1);
    if (im.wakeEvent == Uint32(-1)) throw WindowError("no event number is left for the main loop's wake-ups");
    host.setTextMeasurer(text);
    SDL_ShowWindow(im.window);
    if (im.x11) im.x11->watch();
    // The desktop's file dialogs open over this window.
    files::setDialogParentWindow(detail::portalWindowHandle(im.window));
    im.measure();
    im.clipboard.emplace();
    SDL_StartTextInput();
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::run(RealMainLoop& loop) {
    Impl& im = *impl_;
    Uint32 wakeEvent = im.wakeEvent;
    std::atomic<bool>* pending = &im.wakePending;
    std::atomic<std::uint64_t>* posts = &im.posts;
    // Posts from any thread push one wake-up event until the window has seen it.
    auto wake = [wakeEvent, pending, posts] {
        posts->fetch_add(1, std::memory_order_relaxed);
        if (pending->exchange(true)) return;
        SDL_Event e{};
        e.type = wakeEvent;
        if (SDL_PushEvent(&e) != 1) *pending = false;
    };
    loop.setWakeHandler(wake);
    {
        std::lock_guard lock(im.decoded->mutex);
        im.decoded->wake = wake;
    }
    struct Unhook {
        RealMainLoop& loop;
        Impl::Decoded& decoded;
        ~Unhook() {
            loop.setWakeHandler(nullptr);
            std::lock_guard lock(decoded.mutex);
            decoded.wake = nullptr;
        }
    } unhook{loop, *im.decoded};

    WindowInput input(im.host, loop);
    input.setUnitsPerPoint(im.unitsPerPoint);
    im.input = &input;
    // The app's background work (the installed pool), which a frame may wait for.
    try {
        im.background = dynamic_cast<ThreadPool*>(&backgroundExecutor());
    } catch (const std::logic_error&) {
        im.background = nullptr;
    }
    // Its work running dry, and the last request on its way settling, end a
    // frame's wait for them.
    if (im.background) im.background->setIdleHandler(wake);
    setRequestsSettledHandler(wake);
    // While a frame waits for work, the render the host schedules as each
    // answer comes waits to take in the rest (WorkHold::rendersNow).
    leaveScheduledRenders(im.host, [&im] { return !im.hold.rendersNow(im.holdTurn(false)); });
    struct Forget {
        Impl& im;
        ~Forget() {
            leaveScheduledRenders(im.host, nullptr);
            im.input = nullptr;
            setRequestsSettledHandler(nullptr);
            if (im.background) im.background->setIdleHandler(nullptr);
            im.background = nullptr;
        }
    } forget{im};
    FrameLog& log = im.log;
    im.host.setTimesPasses(bool(log));
    im.host.setDefersLazyMargins(true);
    im.host.setDefersCoveredChanges(true);
    if (log) log.begin();
    if (im.host.needsRender()) im.host.render();
    // The first frame shows what the first render laid out at once: the work
    // that render began (the screens' tasks, their first requests, what was
    // posted meanwhile) runs after it, and its changes make the next frames.
    im.paint();
    if (im.onFrame) im.onFrame();
    std::uint64_t framesBeforeWait = ~std::uint64_t(0);
    bool open = true;
    while (open) {
        Clock::time_point turn{};
        if (log) {
            log.begin();
            turn = Clock::now();
        }
        // Before the first frame only its pictures are waited for: the work
        // its render began comes after it.
        std::optional<MainLoop::TimePoint> next;
        // Read before the work runs: work ends after posting what it brought.
        im.busyBefore = im.backgroundBusy();
        if (im.frames > 0) next = loop.runDue();
        if (loop.stopRequested()) break;
        if (log) log.handled(turn, im.host);
        const auto sinceFrame = Clock::now() - im.lastPresented;
        const bool early = im.frameInterval && im.frames > 0 && sinceFrame < *im.frameInterval;
        // A change that has not rendered yet renders now, unless this turn
        // rendered already: that render is shown first, the change renders
        // in a frame of its own. A frame held for work renders again, with
        // what the work brought, as WorkHold::rendersNow lets it.
        bool workDue = next && *next <= loop.now();
        if (im.host.needsRender() && (im.host.renderCount() == im.paintedRender || im.hold.held()) && !early &&
            im.hold.rendersNow(im.holdTurn(workDue))) {
            const std::uint64_t posted = im.posts.load(std::memory_order_relaxed);
            im.host.render();
            // What the render began keeps a held frame waiting for it.
            workDue = workDue || im.posts.load(std::memory_order_relaxed) != posted;
        }
        // Pictures decoded are kept as they come, a frame waiting or not (a
        // bundled one made at its size lets its whole decode go then).
        im.waitingForPictures = im.keepDecoded();
        const bool due = im.needsPresent || im.host.renderCount() != im.paintedRender;
        const bool heldForWork = due && !early && !im.waitingForPictures && im.hold.holds(im.holdTurn(workDue));
        if (due && !early && !im.waitingForPictures && !heldForWork) {
            im.paint();
            // The input method's candidates open beside the caret.
            if (auto caret = input.caretRect(); caret && caret != im.inputRect) {
                const double u = im.unitsPerPoint;
                SDL_Rect r{int(caret->x * u), int(caret->y * u), int(std::ceil(caret->width * u)), int(std::ceil(caret->height * u))};
                SDL_SetTextInputRect(&r);
                im.inputRect = caret;
            }
            if (im.onFrame) im.onFrame();
        }
        std::optional<MainLoop::Duration> untilNext;
        if (next) untilNext = *next - loop.now();
        // What comes within a refresh of the last frame waits for the next
        // refresh and goes into one frame with whatever else comes by then.
        const bool held = early && (due || im.host.needsRender());
        if (held) {
            const MainLoop::Duration rest = *im.frameInterval - sinceFrame;
            untilNext = untilNext ? std::min(*untilNext, rest) : rest;
        }
        if (heldForWork) {
            // A render that waits for more is due before the wait ends.
            const auto until = im.host.needsRender() ? *im.hold.renderDueAt() : *im.hold.endsAt();
            const MainLoop::Duration rest = until - Clock::now();
            untilNext = untilNext ? std::min(*untilNext, rest) : rest;
        }
        int timeout = -1;
        if (untilNext) timeout = int(std::clamp<long long>(std::chrono::ceil<std::chrono::milliseconds>(*untilNext).count(), 0, 60'000));
        // A turn that showed nothing is no frame's.
        if (log && im.frames == framesBeforeWait) {
            if (im.waitingForPictures || held || heldForWork) log.hold();
            else log.discard();
        }
        framesBeforeWait = im.frames;
        if (im.useIdleTurn(untilNext)) timeout = 0;
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, timeout)) continue;
        if (log) {
            log.begin();
            turn = Clock::now();
        }
        open = im.dispatch(e, input);
        while (open && SDL_PollEvent(&e)) open = im.dispatch(e, input);
        if (log) log.handled(turn, im.host);
    }
}

void DesktopWindow::setActivationHandler(std::function<void()> handler) { impl_->onActivate = std::move(handler); }
void DesktopWindow::setFrameObserver(std::function<void()> observer) { impl_->onFrame = std::move(observer); }
void DesktopWindow::setFrameHoldLimit(std::chrono::milliseconds limit) { impl_->hold.setLimit(limit); }
void DesktopWindow::setFocusObserver(std::function<void(bool)> observer) { impl_->onFocus = std::move(observer); }
void DesktopWindow::setKeySnooper(std::function<bool(const Key&)> snooper) { impl_->keySnooper = std::move(snooper); }
void DesktopWindow::afterFirstFrame(std::function<void()> work) { impl_->afterFirstFrame.push_back(std::move(work)); }
bool DesktopWindow::hasFocus() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void DesktopWindow::close() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void DesktopWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

void DesktopWindow::raise() {
    if (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(impl_->window);
    SDL_RaiseWindow(impl_->window);
}

void raiseShownWindow() {
    if (gShownWindow) gShownWindow->raise();
}

static std::string titleWithBadge(const std::string& title, std::int64_t badge) {
    return badge > 0 ? title + " (" + std::to_string(badge) + ")" : title;
}

std::uint64_t DesktopWindow::framesShown() const { return impl_->frames; }
double DesktopWindow::pixelScale() const { return impl_->scale; }
double DesktopWindow::unitsPerPoint() const { return impl_->unitsPerPoint; }
WindowGeometry DesktopWindow::geometry() const { return impl_->geometry; }
ui::Size DesktopWindow::size() const { return impl_->points; }
ui::Rect DesktopWindow::screenFrame() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(impl_->window, &x, &y);
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {double(x), double(y), double(w), double(h)};
}
const Canvas* DesktopWindow::lastFrame() const { return impl_->painter.canvas(); }
std::uint64_t DesktopWindow::picturesDecodedWhilePainting() const { return impl_->renderer.picturesDecodedWhilePainting(); }

void prepareWindow() {
    holdWorkUntilFirstFrame();
    if (!gPrepared.text.valid())
        gPrepared.text = std::async(std::launch::async, [] { return std::make_shared<PangoTextMeasurer>(); });
    if (!gPrepared.video) gPrepared.video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

int runWindow(ui::View rootView, const std::string& title, ui::Size size, std::function<void()> onActivate, UserDefaults* state) {
    // What prepareWindow holds of the video subsystem ends with the window.
    struct Release {
        ~Release() {
            if (std::exchange(gPrepared.video, false)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    } release;
    std::unique_ptr<RealRuntime> own;
    RealMainLoop* loop = hasMainLoop() ? dynamic_cast<RealMainLoop*>(&mainLoop()) : nullptr;
    if (!loop) {
        own = std::make_unique<RealRuntime>();
        loop = &own->loop();
    }
    try {
        // Made first, so gone last: the screens' tasks, cancelled as the
        // screens go, unwind then (their coroutines resumed with the
        // cancellation), before the loop is gone.
        struct Unwind {
            RealMainLoop& loop;
            ~Unwind() { loop.runDue(); }
        } unwind{*loop};
        auto text = gPrepared.text.valid() ? gPrepared.text.get() : std::make_shared<PangoTextMeasurer>();
        // Where the window was last, else at `size` where the window manager puts it.
        std::optional<WindowGeometry> kept = state ? loadWindowGeometry(*state) : std::nullopt;
        ui::ViewHost host(std::move(rootView), kept ? kept->size : size);
        DesktopWindow window(host, titleWithBadge(title, PushNotificationCenter::current().badgeCount()), kept ? kept->size : size, text,
                             kept ? kept->position : std::nullopt, !kept);
        window.setActivationHandler(std::move(onActivate));
        // Screen readers read the window once accessibility is on (or a bus
        // is named); the bridge registers once the first frame is shown, or
        // when an assistive tool turns accessibility on later.
        std::unique_ptr<accessibility::AccessibilityBridge> bridge;
        std::unique_ptr<accessibility::AccessibilityWatch> watch;
        auto startBridge = [&window, &bridge, &host, title] {
            if (bridge) return;
            bridge = accessibility::AccessibilityBridge::start(host, title);
            if (!bridge) return;
            auto place = [&window, &bridge] {
                const ui::Rect at = window.screenFrame();
                bridge->update({at.x, at.y, window.size().width > 0 ? at.width / window.size().width : 1});
            };
            window.setFrameObserver(place);
            window.setFocusObserver([&bridge](bool focused) { bridge->setActive(focused); });
            window.setKeySnooper([&bridge](const DesktopWindow::Key& k) {
                return bridge->snoopKey({k.pressed, k.keysym, k.keycode, k.modifiers, k.text, k.time});
            });
            place();
            if (window.hasFocus()) bridge->setActive(true);
        };
        window.afterFirstFrame([&watch, startBridge] { watch = accessibility::whenAccessibilityWanted(startBridge); });
        DesktopPush::shared().setBadgeHandler(
            [&window, &bridge, title](std::int64_t badge) {
                window.setTitle(titleWithBadge(title, badge));
                if (bridge) bridge->setTitle(titleWithBadge(title, badge));
            });
        gShownWindow = &window;
        struct Unhook {
            ~Unhook() {
                DesktopPush::shared().setBadgeHandler({});
                gShownWindow = nullptr;
            }
        } unhook;
        window.run(*loop);
        if (state) saveWindowGeometry(*state, window.geometry());
        return 0;
    } catch (const WindowError& e) {
        std::fprintf(stderr, "tundo: %s\n", e.what());
        return 1;
    }
}

} // namespace tundo::platform::desktop
