#include "Platform/Desktop/detail/ColourGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <dlfcn.h>

namespace tundo::platform::desktop {

namespace {

using LoadGlyph = FT_Error (*)(FT_Face, FT_UInt, FT_Int32);

LoadGlyph freetypeLoadGlyph() {
    static const LoadGlyph next = reinterpret_cast<LoadGlyph>(dlsym(RTLD_NEXT, "FT_Load_Glyph"));
    return next;
}

thread_local int measuringDepth = 0;
thread_local int loadingDepth = 0;

std::atomic<bool> keeping{true};
std::atomic<bool> passedThrough{false};
std::atomic<std::uint64_t> decodedCount{0};
std::atomic<std::uint64_t> reusedCount{0};
std::atomic<std::uint64_t> metricsOnlyCount{0};
std::atomic<std::uint64_t> loadCount{0};
std::atomic<std::uint64_t> greyCount{0};

// About sixty emoji at Noto's size (136 x 128 pixels, 4 bytes each).
constexpr std::size_t kKeptBudget = 4u << 20;

struct KeptPicture {
    unsigned int width = 0;
    unsigned int rows = 0;
    int pitch = 0;
    std::unique_ptr<unsigned char[]> bytes;
};

struct ColourGlyphStore {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const KeptPicture>> pictures;
    std::size_t bytes = 0;
};

ColourGlyphStore& colourGlyphStore() {
    static ColourGlyphStore* kept = new ColourGlyphStore;  // outlives every thread's last load
    return *kept;
}

// What tells one glyph picture from another: the font (by its names, glyph
// count and file size: a face is opened, closed and opened again), the
// size FreeType picked and the glyph, and how it was asked for.
std::string pictureKey(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
    std::string key;
    if (face->family_name) key += face->family_name;
    key += '\0';
    if (face->style_name) key += face->style_name;
    key += '\0';
    const long numbers[] = {face->face_index, face->num_glyphs, face->stream ? long(face->stream->size) : -1L,
                            face->size ? long(face->size->metrics.x_ppem) : -1L,
                            face->size ? long(face->size->metrics.y_ppem) : -1L, long(glyph), long(flags)};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    return key;
}

bool isColourPicture(const FT_GlyphSlot slot) {
    return slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
}

// A kept picture put into `slot`, loaded for its metrics: the slot then
// holds what a whole load leaves there (its own copy of the pixels).
bool loadKept(LoadGlyph load, FT_Face face, FT_UInt glyph, FT_Int32 flags, const std::string& key) {
    std::shared_ptr<const KeptPicture> picture;
    {
        ColourGlyphStore& kept = colourGlyphStore();
        std::lock_guard lock(kept.mutex);
        auto it = kept.pictures.find(key);
        if (it == kept.pictures.end()) return false;
        picture = it->second;
    }
    if (load(face, glyph, flags | FT_LOAD_BITMAP_METRICS_ONLY) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (!isColourPicture(slot) || slot->bitmap.buffer || slot->bitmap.width != picture->width ||
        slot->bitmap.rows != picture->rows || slot->bitmap.pitch != picture->pitch)
        return false;
    slot->bitmap.buffer = picture->bytes.get();
    const bool owned = FT_GlyphSlot_Own_Bitmap(slot) == 0;
    if (!owned) slot->bitmap.buffer = nullptr;
    return owned;
}

void keepPicture(FT_GlyphSlot slot, std::string key) {
    const std::size_t size = std::size_t(slot->bitmap.pitch) * slot->bitmap.rows;
    if (size == 0 || size > kKeptBudget / 8) return;
    KeptPicture picture;
    picture.width = slot->bitmap.width;
    picture.rows = slot->bitmap.rows;
    picture.pitch = slot->bitmap.pitch;
    picture.bytes = std::make_unique<unsigned char[]>(size);
    std::memcpy(picture.bytes.get(), slot->bitmap.buffer, size);
    auto shared = std::make_shared<const KeptPicture>(std::move(picture));
    ColourGlyphStore& kept = colourGlyphStore();
    std::lock_guard lock(kept.mutex);
    if (kept.bytes + size > kKeptBudget) {
        kept.pictures.clear();
        kept.bytes = 0;
    }
    if (kept.pictures.emplace(std::move(key), std::move(shared)).second) kept.bytes += size;
}

// A colour picture in `slot` made grey, as FreeType flattens one loaded
// without FT_LOAD_COLOR: converted to a byte a pixel, rows unpadded.
bool flatten(FT_GlyphSlot slot) {
    // The grey pixels take the place of the slot's own (a whole load's are
    // its own already, and so is the copy of kept ones).
    if (FT_GlyphSlot_Own_Bitmap(slot) != 0) return false;
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    if (FT_Bitmap_Convert(slot->library, &slot->bitmap, &grey, 1) != 0) {
        FT_Bitmap_Done(slot->library, &grey);
        return false;
    }
    FT_Bitmap_Done(slot->library, &slot->bitmap);
    slot->bitmap = grey;
    return true;
}

} // namespace

MeasuringGlyphs::MeasuringGlyphs() { ++measuringDepth; }
MeasuringGlyphs::~MeasuringGlyphs() { --measuringDepth; }

ColourGlyphCounts colourGlyphCounts() {
    ColourGlyphCounts counts;
    counts.decoded = decodedCount;
    counts.reused = reusedCount;
    counts.metricsOnly = metricsOnlyCount;
    counts.interposed = passedThrough;
    counts.loads = loadCount;
    counts.grey = greyCount;
    std::lock_guard lock(colourGlyphStore().mutex);
    counts.keptBytes = colourGlyphStore().bytes;
    return counts;
}

void keepColourGlyphs(bool on) {
    keeping = on;
    if (on) return;
    ColourGlyphStore& kept = colourGlyphStore();
    std::lock_guard lock(kept.mutex);
    kept.pictures.clear();
    kept.bytes = 0;
}

} // namespace tundo::platform::desktop

// FreeType's own, under the program's: Cairo, Pango and every other caller
// in the process load their glyphs through this one.
extern "C" FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags) {
    using namespace tundo::platform::desktop;
    if (!freetypeLoadGlyph()) return FT_Err_Unimplemented_Feature;
    passedThrough.store(true, std::memory_order_relaxed);
    if (loadingDepth == 0) loadCount.fetch_add(1, std::memory_order_relaxed);
    // FreeType's own loads within this one come back through here.
    const LoadGlyph load = [](FT_Face f, FT_UInt g, FT_Int32 flags) {
        ++loadingDepth;
        const FT_Error error = freetypeLoadGlyph()(f, g, flags);
        --loadingDepth;
        return error;
    };
    const bool picture =
        face && FT_HAS_COLOR(face) && !(load_flags & FT_LOAD_NO_BITMAP) && !(load_flags & FT_LOAD_BITMAP_METRICS_ONLY);
    if (!picture || !keeping.load(std::memory_order_relaxed)) return load(face, glyph_index, load_flags);
    if (!(load_flags & FT_LOAD_COLOR)) {
        if (measuringDepth > 0) return load(face, glyph_index, load_flags);
        // Cairo draws a colour glyph through its grey mask too, loaded
        // without the flag: FreeType decodes the picture for it again and
        // makes it grey. The grey one is made from the colour picture kept
        // (decoded here first when it is not).
        const FT_Int32 colourFlags = load_flags | FT_LOAD_COLOR;
        std::string key = pictureKey(face, glyph_index, colourFlags);
        if (loadKept(load, face, glyph_index, colourFlags, key)) {
            if (flatten(face->glyph)) {
                ++reusedCount;
                ++greyCount;
                return 0;
            }
            return load(face, glyph_index, load_flags);
        }
        if (load(face, glyph_index, colourFlags) == 0 && isColourPicture(face->glyph) && face->glyph->bitmap.buffer &&
            face->glyph->bitmap.pitch > 0) {
            ++decodedCount;
            keepPicture(face->glyph, std::move(key));
            if (flatten(face->glyph)) {
                ++greyCount;
                return 0;
            }
        }
        // No picture (an outline in a colour font): loaded as asked.
        return load(face, glyph_index, load_flags);
    }
    if (measuringDepth > 0) {
        // The flag changes nothing of a glyph that is no picture (a layered
        // outline): that load is whole as it is.
        const FT_Error error = load(face, glyph_index, load_flags | FT_LOAD_BITMAP_METRICS_ONLY);
        if (error == 0 && isColourPicture(face->glyph)) {
            ++metricsOnlyCount;
            return 0;
        }
        if (error == 0 && face->glyph->format != FT_GLYPH_FORMAT_BITMAP) return 0;
        return load(face, glyph_index, load_flags);
    }
    std::string key = pictureKey(face, glyph_index, load_flags);
    if (loadKept(load, face, glyph_index, load_flags, key)) {
        ++reusedCount;
        return 0;
    }
    const FT_Error error = load(face, glyph_index, load_flags);
    if (error == 0 && isColourPicture(face->glyph) && face->glyph->bitmap.buffer && face->glyph->bitmap.pitch > 0) {
        ++decodedCount;
        keepPicture(face->glyph, std::move(key));
    }
    return error;
}
