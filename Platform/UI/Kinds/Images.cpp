// Images: system symbols (sized by the font), assets and bitmaps; and
// pictures loaded from a URL through the environment's loader while in view.

#include "Platform/UI/Kinds/Images.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/detail/Rebuild.h"

#include "Platform/UI/detail/Painter.h"

namespace tundo::platform::ui {

using namespace detail;

View SystemImage(const std::string& name) { return makeNode(NodeKind::image, ImageData{ImageData::Source::system, name, {}}); }
View AssetImage(const std::string& name) { return makeNode(NodeKind::image, ImageData{ImageData::Source::asset, name, {}}); }
View BitmapImage(const Bitmap& bitmap) {
    return makeNode(NodeKind::image, ImageData{ImageData::Source::bitmap, bitmap.description, bitmap});
}
View AsyncImage(std::optional<std::string> url, std::function<View(const ImagePhase&)> content, std::optional<Size> targetSize) {
    return makeNode(NodeKind::asyncImage, AsyncImageData{std::move(url), std::move(content), targetSize});
}

namespace detail {

namespace {

// A symbol is as big as its font, a bitmap its points; resizable, it takes
// what it is offered.
Size measureImage(LayoutEngine&, Record& image, ProposedSize p) {
    const Record* r = &image;
    auto& d = r->data<ImageData>();
    bool resizable = r->hasMod(ModKind::resizable);
    Size intrinsic;
    if (d.source == ImageData::Source::system) {
        double scale = r->env->imageScale == ImageScale::small ? 0.8 : r->env->imageScale == ImageScale::large ? 1.3 : 1.0;
        double s = r->env->resolvedFont().size * scale;
        intrinsic = {s, s};
    } else if (d.source == ImageData::Source::bitmap) {
        double scale = d.bitmap.scale > 0 ? d.bitmap.scale : 1;
        intrinsic = {d.bitmap.width / scale, d.bitmap.height / scale};
    } else {
        intrinsic = {24, 24};
    }
    if (!resizable) return intrinsic;
    return {finiteOr(p.width, intrinsic.width), finiteOr(p.height, intrinsic.height)};
}
bool sameImageLayout(const Node& a, const Node& b) {
    auto& x = nodeData<ImageData>(a);
    auto& y = nodeData<ImageData>(b);
    return x.source == y.source && x.name == y.name && x.bitmap.width == y.bitmap.width && x.bitmap.height == y.bitmap.height &&
           x.bitmap.scale == y.bitmap.scale;
}

// What it shows is built for the phase its picture is in.
void rebuildAsyncImage(Rebuild& b, Record& r) { b.content("c", r.data<AsyncImageData>().content(r.state<AsyncImageState>().phase)); }

// While shown, its picture loads through the environment's loader (again
// when its URL changes).
void asyncImageShown(ViewHost::Impl& host, Record& r) {
    auto& d = r.data<AsyncImageData>();
    auto& s = r.state<AsyncImageState>();
    if (s.requested && s.urlLoaded == d.url) return;
    s.task.cancel();
    s.requested = true;
    s.urlLoaded = d.url;
    s.phase = ImagePhase{};
    auto loaderEntry = r.env->find(typeKey<ImageLoaderKey>());
    auto loader = loaderEntry ? std::any_cast<std::shared_ptr<ImageLoader>>(*loaderEntry) : nullptr;
    if (!d.url || !loader) {
        if (d.url) s.phase = ImagePhase{ImagePhase::Kind::failure, {}, "no image loader"};
        else s.phase = ImagePhase{ImagePhase::Kind::failure, {}, "no URL"};
        host.host->invalidate();
        return;
    }
    std::weak_ptr<Record*> alive = r.alive;
    std::string url = *d.url;
    Size target = d.targetSize ? *d.targetSize : r.frame.size();
    ViewHost* h = host.host;
    s.task = spawn([alive, url, target, loader, h]() -> Task<void> {
        ImagePhase phase;
        try {
            phase.image = co_await loader->load(url, target);
            phase.kind = ImagePhase::Kind::success;
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& e) {
            phase.kind = ImagePhase::Kind::failure;
            phase.error = e.what();
        }
        if (auto live = alive.lock(); live && *live) {
            (*live)->state<AsyncImageState>().phase = phase;
            h->invalidate();
        }
    });
}
// Out of view, a load under way stops (and starts again when shown).
void asyncImageDisappeared(Record& r) {
    auto& s = r.state<AsyncImageState>();
    if (s.task && !s.task.isDone()) s.requested = false;
    s.task.cancel();
}

void drawImage(Painter& p, const Record& r) {
    const Env& env = *r.env;
    auto& d = r.data<ImageData>();
    DrawCommand::ImageKind kind = d.source == ImageData::Source::bitmap ? DrawCommand::ImageKind::bitmap
                                  : d.source == ImageData::Source::asset ? DrawCommand::ImageKind::asset
                                                                         : DrawCommand::ImageKind::systemSymbol;
    p.image(r.contentFrame, d.name, p.foregroundOf(env), kind, kind == DrawCommand::ImageKind::bitmap ? &d.bitmap : nullptr,
            env.interpolation);
    // A symbol takes its weight from the font.
    if (kind == DrawCommand::ImageKind::systemSymbol) {
        p.last().font = env.resolvedFont();
        p.last().secondaryStyle = env.secondaryForeground;
    }
}
// A picture's command points at the bitmap of the view it was drawn from.
bool sameImageDrawing(const Node& a, const Node& b) {
    auto& x = nodeData<ImageData>(a);
    auto& y = nodeData<ImageData>(b);
    return x.source == y.source && x.name == y.name && x.source != ImageData::Source::bitmap;
}

} // namespace

constinit const KindEntries imageKind{.measure = measureImage,
                                      .sameLayout = sameImageLayout,
                                      .draw = drawImage,
                                      .sameDrawing = sameImageDrawing};
constinit const KindEntries asyncImageKind{.rebuild = rebuildAsyncImage, .shown = asyncImageShown, .disappeared = asyncImageDisappeared};

} // namespace detail

} // namespace tundo::platform::ui
