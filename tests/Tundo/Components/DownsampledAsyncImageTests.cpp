// Remote pictures: the cache key, the thumbnail, the memory and disk caches,
// the plain download and what a view shows at each stage.

#include "Tundo/Components/DownsampledAsyncImage.h"

#include "Tundo/Components/DownsampledImageCache.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/TestImages.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Built on the fake server's base address, so the requests arrive there under the path
// /media/avatar.png that the tests script and count.
const std::string avatarURL = std::string(FakeServer::baseURL) + "media/avatar.png";

// Turns each phase into text a test can search for. The sizes are those of the decoded bitmap, so
// "loaded 88x66" also tells how far the picture was shrunk.
View stages(const ImagePhase& phase) {
    switch (phase.kind) {
    case ImagePhase::Kind::success:
        return Text("loaded " + std::to_string(int(phase.image.width)) + "x" + std::to_string(int(phase.image.height)));
    case ImagePhase::Kind::failure: return Text("failed " + phase.error);
    default: return Text("loading");
    }
}

// 44 points at the scale of 2 that keyFor assumes allow 88 pixels on the longer side, which is
// where the 88 in the expected texts comes from.
View avatar(Size size = {44, 44}) { return DownsampledAsyncImage(avatarURL, size, stages); }

// The scale has to match the one the views are shown with, or the cache lookups below would miss
// an entry that is there.
std::string keyFor(Size size = {44, 44}) { return DownsampledAsyncImage::cacheKey(avatarURL, size, 2); }

// Lets a test take the picture off the screen while its download is still under way, with the
// screen itself staying up.
struct Shown : Component {
    State<bool> visible{true};
    View body() override {
        return VStack({when(*visible, avatar()), Button("Hide", [this] { visible = false; })});
    }
};

} // namespace

TEST(DownsampledImageKey, ReadsTheTruncatedSizesAndTheShortestScale) {
    struct Case {
        std::optional<std::string> url;
        Size size;
        double scale;
        std::string key;
    };
    // Sizes are cut towards zero, so 44.9 gives 44 and -0.5 gives 0 without a sign. The scale
    // takes as few digits as it needs but at least one decimal: 3 reads 3.0 and 1.25 stays.
    // Without an address the key is empty.
    const Case cases[] = {
        {std::nullopt, {44, 44}, 3, ""},
        {"https://cdn.test/a.png", {44, 44}, 3, "https://cdn.test/a.png|44x44@3.0"},
        {"https://cdn.test/a.png", {44.9, 44}, 2, "https://cdn.test/a.png|44x44@2.0"},
        {"https://cdn.test/a.png", {1024, 768.5}, 2.5, "https://cdn.test/a.png|1024x768@2.5"},
        {"https://cdn.test/a.png", {0, 0}, 1, "https://cdn.test/a.png|0x0@1.0"},
        {"u", {-0.5, 3}, 1.25, "u|0x3@1.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(DownsampledAsyncImage::cacheKey(c.url, c.size, c.scale), c.key);
    // A thumbnail is only right for one size and one scale, so a shared key would show a picture
    // too small or too large for its view.
    EXPECT_NE(keyFor({44, 44}), keyFor({88, 88}));
    EXPECT_NE(DownsampledAsyncImage::cacheKey(avatarURL, {44, 44}, 2), DownsampledAsyncImage::cacheKey(avatarURL, {44, 44}, 3));
}

TEST(DownsampledImageThumbnail, ShrinksTheLongerSideToTheDrawnPixelsAndNeverEnlarges) {
    struct Case {
        int width, height;
        Size target;
        double scale;
        int expectedWidth, expectedHeight;
    };
    // The limit is the target's longer side times the scale, applied to the picture's longer side.
    // {10, 10} at 2 allows 20 pixels, so 100x50 becomes 20x10. {20, 8} at 1 also allows 20, so
    // 50x100 becomes 10x20, although the target is only 8 high. 44 at 2 allows 88, more than 30x20
    // has, so that picture stays as it is.
    const Case cases[] = {
        {100, 50, {10, 10}, 2, 20, 10},
        {50, 100, {20, 8}, 1, 10, 20},
        {100, 50, {0, 0}, 3, 1, 1},  // a zero size still asks for one pixel
        {30, 20, {44, 44}, 2, 30, 20},
    };
    for (const auto& c : cases) {
        auto image = DownsampledAsyncImage::downsample(bytesOf(pngImage(c.width, c.height)), c.target, c.scale);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.expectedWidth);
        EXPECT_EQ(image->height, c.expectedHeight);
        EXPECT_EQ(image->scale, c.scale);
        // Four bytes for each pixel, so 20x10 costs 800. This is the figure the memory cache's
        // limit is measured in.
        EXPECT_EQ(DownsampledAsyncImage::cost(*image), std::int64_t(c.expectedWidth) * c.expectedHeight * 4);
    }
    // Bytes that aren't a picture, and no bytes at all, give an empty result instead of an
    // exception.
    EXPECT_FALSE(DownsampledAsyncImage::downsample(bytesOf("<html>Not found</html>"), {44, 44}, 2));
    EXPECT_FALSE(DownsampledAsyncImage::downsample({}, {44, 44}, 2));
}

TEST(DownsampledAsyncImage, WithoutAURLStaysEmptyAndAsksNothing) {
    AppHarness app;
    auto ui = app.show(DownsampledAsyncImage(std::nullopt, {44, 44}, stages));
    // A missing address is not a failure: the view stays in its first phase.
    EXPECT_TRUE(ui->exists(withText("loading")));
    EXPECT_TRUE(app.server->requests().empty());
    EXPECT_TRUE(fs::is_empty(app.imageCacheDirectory));
}

TEST(DownsampledAsyncImage, LoadsOnceIntoBothCachesWithAPlainRequest) {
    AppHarness app;
    // Signed in, so that there is a session whose cookie could be sent. Without it the missing
    // Cookie header below would prove nothing.
    app.signIn();
    app.server->on("GET", "/media/avatar.png", 200, pngImage(400, 300));
    auto ui = app.show(avatar());
    // 400x300 limited to 88 on the longer side gives 88x66.
    EXPECT_TRUE(ui->exists(withText("loaded 88x66")));
    ASSERT_EQ(app.server->count("GET", "/media/avatar.png"), 1);
    const auto& sent = app.server->last("GET", "/media/avatar.png");
    EXPECT_FALSE(sent.headers.contains("Cookie"));
    EXPECT_FALSE(sent.headers.contains("Accept-Language"));
    EXPECT_TRUE(DownsampledImageCache::shared().object(keyFor()));
    EXPECT_TRUE(fs::exists(DownsampledImageDiskCache::fileURL(keyFor())));

    // Another view of the same picture starts with it, without a request.
    DownsampledAsyncImage again(avatarURL, {44, 44}, stages);
    // Read before the view is shown, so the picture can only have come from the memory cache as
    // the view was built.
    EXPECT_EQ(again.phase->kind, ImagePhase::Kind::success);
    auto second = app.show(avatar());
    EXPECT_TRUE(second->exists(withText("loaded 88x66")));
    EXPECT_EQ(app.server->count("GET", "/media/avatar.png"), 1);
}

// A picture asked for before any view shows it: its request goes out at once,
// once whoever asks while it is on its way, and a view built after its bytes
// came shows it from its first frame.
TEST(DownsampledAsyncImage, APrefetchedPictureIsLoadedOnceForEveryoneWhoAsks) {
    AppHarness app;
    app.server->on("GET", "/media/avatar.png", 200, pngImage(400, 300));
    for (const std::optional<std::string>& unloadable : {std::optional<std::string>(), std::optional<std::string>("not a url")})
        DownsampledAsyncImage::prefetch(unloadable, {44, 44}, 2);
    // Lets anything the two calls might have started run, so that the empty list means no request
    // and not one still waiting.
    app.runtime.runUntilIdle();
    EXPECT_TRUE(app.server->requests().empty());

    // Held before the prefetch, so the download stays under way while the others ask for the same
    // picture.
    app.server->hold("GET", "/media/avatar.png");
    DownsampledAsyncImage::prefetch(avatarURL, {44, 44}, 2);
    app.runtime.runUntilIdle();
    EXPECT_EQ(pictureRequests(*app.server), (std::vector<std::string>{"/media/avatar.png"}));
    // While it is on its way, a view waits for it, as does another prefetch.
    DownsampledAsyncImage::prefetch(avatarURL, {44, 44}, 2);
    auto waiting = app.show(avatar());
    EXPECT_TRUE(waiting->exists(withText("loading")));
    EXPECT_EQ(app.server->count("GET", "/media/avatar.png"), 1);
    // A single held request stands for all three that asked: two prefetches and a view.
    EXPECT_EQ(app.server->release("GET", "/media/avatar.png"), 1);
    waiting->settle();
    EXPECT_TRUE(waiting->exists(withText("loaded 88x66")));
    EXPECT_EQ(app.server->count("GET", "/media/avatar.png"), 1);

    // Another size is a picture of its own; with no view waiting, it goes to
    // the memory cache, and the view built next starts with it.
    DownsampledAsyncImage::prefetch(avatarURL, {96, 96}, 2);
    app.runtime.runUntilIdle();
    // The count runs on through the test: one request for 44 points, one for 96.
    EXPECT_EQ(app.server->count("GET", "/media/avatar.png"), 2);
    DownsampledAsyncImage built(avatarURL, {96, 96}, stages);
    EXPECT_EQ(built.phase->kind, ImagePhase::Kind::success);
    auto shown = app.show(avatar({96, 96}));
    // 96 points at scale 2 allow 192 pixels, so 400x300 becomes 192x144.
    EXPECT_TRUE(shown->exists(withText("loaded 192x144")));
    DownsampledAsyncImage::prefetch(avatarURL, {96, 96}, 2);
    app.runtime.runUntilIdle();
    // A picture already in memory isn't asked for again by a prefetch.
    EXPECT_EQ(app.server->count("GET", "/media/avatar.png"), 2);
}

TEST(DownsampledAsyncImage, FileNamesAreTheKeysDigest) {
    AppHarness app;
    auto file = DownsampledImageDiskCache::fileURL("abc");
    EXPECT_EQ(file.parent_path(), app.imageCacheDirectory);
    // The keys contain an address with slashes, which couldn't serve as one file name, so the file
    // is named by a digest in hex digits. Changing how it is made would leave the files already on
    // disk unfound.
    EXPECT_EQ(file.filename(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DownsampledAsyncImage, AnythingButAPictureFailsAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(FakeServer&)> script;
    };
    // The three fail at different points, in the status, the decoding and the transport, yet the
    // view reports the same error for each.
    const Case cases[] = {
        {"an error page", [](FakeServer& s) { s.on("GET", "/media/avatar.png", 404, "<html>Not found</html>"); }},
        {"a picture we do not decode", [](FakeServer& s) { s.on("GET", "/media/avatar.png", 200, "\xff\xd8\xff\xe0 jpeg"); }},
        {"offline", [](FakeServer& s) { s.onFailure("GET", "/media/avatar.png", platform::TransportError::Kind::offline); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for every case, so that no script or cached picture from one case answers
        // for the next.
        AppHarness app;
        c.script(*app.server);
        auto ui = app.show(avatar());
        EXPECT_TRUE(ui->exists(withText("failed cannotDecodeContentData")));
        // A failure is kept in neither cache, so a later view is free to ask again.
        EXPECT_FALSE(DownsampledImageCache::shared().object(keyFor()));
        EXPECT_TRUE(fs::is_empty(app.imageCacheDirectory));
    }
}

TEST(DownsampledAsyncImage, ThePlaceholderFormShowsThePlaceholderUntilThePictureArrives) {
    AppHarness app;
    app.server->on("GET", "/media/avatar.png", 200, pngImage(10, 10));
    // Holding the answer keeps the view in its loading phase long enough to see the placeholder.
    app.server->hold("GET", "/media/avatar.png");
    auto ui = app.show(DownsampledAsyncImage(
        avatarURL, {44, 44}, [](const Bitmap&) { return Text("picture"); }, [] { return Text("placeholder"); }));
    EXPECT_TRUE(ui->exists(withText("placeholder")));
    app.server->release("GET", "/media/avatar.png");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("picture")));
}

TEST(DownsampledAsyncImage, ARecordsAddressIsLoadableOnlyAsAnAbsoluteURL) {
    // An address needs a scheme, so a relative path is refused. A space passes only when written
    // as %20; a bare one makes the address unusable instead of being escaped for it.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"https://cdn.tundo.test/a.png", true},
        {"http://cdn.tundo.test/a%20b.png", true},
        {std::nullopt, false},
        {"", false},
        {"not a url", false},
        {"/relative/a.png", false},
        {"https://cdn.tundo.test/a b.png", false},
    };
    for (const auto& [text, loadable] : cases) EXPECT_EQ(loadableImageURL(text).has_value(), loadable) << text.value_or("(none)");
}

TEST(DownsampledAsyncImage, AFillingPictureAsksNothingForAnAddressThatIsNoURL) {
    AppHarness app;
    // Both unusable addresses fall back to the view passed in and start no download.
    auto ui = app.show(VStack({remoteImageFilling("not a url", {40, 40}, Text("first")),
                               remoteImageFilling(std::nullopt, {40, 40}, Text("second"))}));
    EXPECT_TRUE(ui->exists(withText("first")));
    EXPECT_TRUE(ui->exists(withText("second")));
    EXPECT_TRUE(app.server->requests().empty());

    app.server->on("GET", "/media/avatar.png", 200, pngImage(10, 10));
    app.server->hold("GET", "/media/avatar.png");
    auto loading = app.show(remoteImageFilling(avatarURL, {40, 40}, Text("placeholder")));
    EXPECT_TRUE(loading->exists(withText("placeholder")));
    app.server->release("GET", "/media/avatar.png");
    loading->settle();
    EXPECT_FALSE(loading->exists(withText("placeholder")));
    // The picture takes the placeholder's place and isn't drawn over it: the text is gone and an
    // image view is there.
    EXPECT_TRUE(loading->exists(ofKind(ViewKind::image)));
    EXPECT_EQ(pictureRequests(*app.server), (std::vector<std::string>{"/media/avatar.png"}));
}

TEST(DownsampledAsyncImage, LeavingDuringTheDownloadStillWritesTheFileForNextTime) {
    AppHarness app;
    app.server->on("GET", "/media/avatar.png", 200, pngImage(200, 200));
    app.server->hold("GET", "/media/avatar.png");
    auto ui = app.show(Shown{});
    EXPECT_TRUE(ui->exists(withText("loading")));
    // The view goes away while its request is held, so the answer arrives with nobody showing the
    // picture.
    ui->tap(withText("Hide"));
    app.server->release("GET", "/media/avatar.png");
    ui->settle();
    EXPECT_TRUE(fs::exists(DownsampledImageDiskCache::fileURL(keyFor())));
    // Only the file is written once the view has left. The memory cache stays without the picture,
    // which forces the next appearance to read the disk.
    EXPECT_FALSE(DownsampledImageCache::shared().object(keyFor()));

    // The next appearance reads the disk, not the network.
    auto next = app.show(avatar());
    EXPECT_TRUE(next->exists(withText("loaded 88x88")));
    EXPECT_EQ(app.server->count("GET", "/media/avatar.png"), 1);
}

TEST(DownsampledAsyncImage, AFileThatDoesNotDecodeIsFetchedAgainAndReplaced) {
    AppHarness app;
    // The harness has to exist first, since the path lies in its cache directory.
    auto file = DownsampledImageDiskCache::fileURL(keyFor());
    // Placed exactly where the view will look, so it meets a file that exists but can't be
    // decoded.
    std::ofstream(file, std::ios::binary) << "garbage";
    app.server->on("GET", "/media/avatar.png", 200, pngImage(10, 10));
    auto ui = app.show(avatar());
    EXPECT_TRUE(ui->exists(withText("loaded 10x10")));
    EXPECT_EQ(app.server->count("GET", "/media/avatar.png"), 1);
    std::ifstream in(file, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG file starts with one non-text byte followed by the letters PNG, so characters 1 to 3
    // show that a real picture replaced the garbage.
    EXPECT_EQ(written.substr(1, 3), "PNG");
}

// The disk cache's own file is checked whole before it is shown: one cut,
// with a bit changed in its pixels or without its end is fetched again and
// replaced; a whole one is shown without a request.
TEST(DownsampledAsyncImage, ACachedFileIsShownOnlyWholeElseFetchedAgain) {
    const std::string whole = pngImage(12, 12);
    // The compressed pixels follow the chunk's four-letter name. The first two bytes are the zlib
    // header, so 4 + 2 lands on the first byte of the data proper.
    const std::size_t pixels = whole.find("IDAT") + 6;
    struct Case {
        const char* name;
        std::string file;
        bool fetched;
    };
    std::string flipped = whole;
    // One bit changes while the length and the chunk layout stay the same, so only a check of the
    // content, such as the chunk's checksum, can notice.
    flipped[pixels] = char(flipped[pixels] ^ 0x04);
    // The 12 bytes cut in the last row are the closing IEND chunk: 4 of length, 4 of name, 4 of
    // checksum. All the pixels are still there, and the file must be refused all the same.
    const Case cases[] = {
        {"whole", whole, false},
        {"cut in its pixels", whole.substr(0, pixels + 2), true},
        {"a bit changed in its pixels", flipped, true},
        {"without its end", whole.substr(0, whole.size() - 12), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        const auto file = DownsampledImageDiskCache::fileURL(keyFor());
        std::ofstream(file, std::ios::binary) << c.file;
        app.server->on("GET", "/media/avatar.png", 200, pngImage(10, 10));
        auto ui = app.show(avatar());
        // The cached picture is 12x12 and the server's 10x10, both below the 88 pixel limit and so
        // never shrunk. The size therefore tells which of the two is on screen.
        EXPECT_TRUE(ui->exists(withText(c.fetched ? "loaded 10x10" : "loaded 12x12")));
        EXPECT_EQ(app.server->count("GET", "/media/avatar.png"), c.fetched ? 1 : 0);
        std::ifstream in(file, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.fetched) EXPECT_NE(written, c.file);
        else EXPECT_EQ(written, c.file);
        // Whichever way the case went, a complete picture is left on disk.
        EXPECT_TRUE(platform::wholePNGSize(std::vector<std::uint8_t>(written.begin(), written.end())));
    }
}

TEST(DownsampledAsyncImage, TwoSizesOfOnePictureAreTwoEntriesAndTwoFiles) {
    AppHarness app;
    app.server->on("GET", "/media/avatar.png", 200, pngImage(300, 300));
    // Both sizes on one screen: neither download may stand in for the other, although the address
    // is the same.
    auto ui = app.show(HStack({avatar({44, 44}), avatar({96, 96})}));
    EXPECT_TRUE(ui->exists(withText("loaded 88x88")));
    EXPECT_TRUE(ui->exists(withText("loaded 192x192")));
    EXPECT_EQ(DownsampledImageCache::shared().count(), 2u);
    EXPECT_TRUE(fs::exists(DownsampledImageDiskCache::fileURL(keyFor({44, 44}))));
    EXPECT_TRUE(fs::exists(DownsampledImageDiskCache::fileURL(keyFor({96, 96}))));
}

TEST(DownsampledImageCaches, MemoryDropsTheLeastRecentlyUsedPastItsLimit) {
    DownsampledImageCache cache;
    // Rounded down, so three entries always fit within the limit and a fourth goes past it.
    const std::int64_t third = DownsampledImageCache::totalCostLimit / 3;
    cache.setObject("a", {}, third);
    cache.setObject("b", {}, third);
    cache.setObject("c", {}, third);
    // Reading counts as use. It moves "a" behind "b", so "b" is the oldest when "d" brings the
    // total to four thirds, and dropping that one entry is enough.
    EXPECT_TRUE(cache.object("a"));  // now the most recent
    cache.setObject("d", {}, third);
    EXPECT_FALSE(cache.object("b"));
    EXPECT_TRUE(cache.object("a"));
    EXPECT_LE(cache.totalCost(), DownsampledImageCache::totalCostLimit);
    // An entry larger than the whole limit isn't kept, even as the only one.
    cache.setObject("huge", {}, DownsampledImageCache::totalCostLimit + 1);
    EXPECT_FALSE(cache.object("huge"));
}

TEST(DownsampledImageCaches, TrimmingRemovesTheOldestWrittenFilesDownToTheLimit) {
    struct Case {
        const char* name;
        std::vector<std::uintmax_t> megabytes;  // oldest first
        std::vector<bool> kept;
    };
    // The rows put the limit at 64 MB, and a total equal to it is allowed. In the third, 100 MB
    // loses 20 twice and stops at 60, keeping the newest three. In the last, 66 MB loses the 65
    // and keeps the newer 1.
    const Case cases[] = {
        {"under the limit", {20, 20, 20}, {true, true, true}},
        {"exactly at it", {32, 32}, {true, true}},
        {"over it", {20, 20, 20, 20, 20}, {false, false, true, true, true}},
        {"one file larger than all of it", {65, 1}, {false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        auto now = fs::file_time_type::clock::now();
        std::vector<fs::path> files;
        for (std::size_t i = 0; i < c.megabytes.size(); ++i) {
            auto file = app.imageCacheDirectory / ("f" + std::to_string(i));
            std::ofstream(file).close();
            fs::resize_file(file, c.megabytes[i] * 1024 * 1024);  // sparse: costs no disk
            // Set by hand, because files made this quickly could share a time and leave their
            // order open. It has to come after the resize, which counts as a write itself. File 0
            // is 100 hours old, file 1 is 99, and so on.
            fs::last_write_time(file, now - std::chrono::hours(100 - i));
            files.push_back(file);
        }
        DownsampledImageDiskCache::trim();
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(fs::exists(files[i]), c.kept[i]) << i;
    }
}

TEST(DownsampledImageCaches, AWriteSchedulesATrimInTheBackground) {
    AppHarness app;
    auto old = app.imageCacheDirectory / "old";
    std::ofstream(old).close();
    // This file alone fills the limit exactly, so even a tiny picture beside it makes a trim
    // necessary.
    fs::resize_file(old, DownsampledImageDiskCache::sizeLimit);
    // Older than the picture about to be written, so it is the one to go.
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(1));
    app.server->on("GET", "/media/avatar.png", 200, pngImage(10, 10));
    auto ui = app.show(avatar());
    EXPECT_TRUE(ui->exists(withText("loaded 10x10")));
    // The test never calls trim: the write of the new picture led to it, and it has finished by
    // the time the screen is shown.
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(DownsampledImageDiskCache::fileURL(keyFor())));
}

// The pictures a user looked at are theirs alone, whatever the umask: the
// folders the cache makes are 0700 (its own folder made so even when it was
// there before), its files 0600.
TEST(DownsampledImageCaches, FoldersAndFilesAreReadableByTheUserAlone) {
    AppHarness app;
    const fs::path made = app.imageCacheDirectory / "made";
    const fs::path cache = made / "DownsampledImages";
    const fs::path existing = app.imageCacheDirectory / "existing";
    fs::create_directories(existing);
    // Set explicitly, so that the folder starts out readable by others whatever the umask made of
    // it.
    fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);

    // A folder that is already there must be tightened too, not just used as found.
    DownsampledImageDiskCache::setDirectory(existing);
    EXPECT_EQ(fs::status(existing).permissions(), fs::perms::owner_all);
    // Neither made nor the folder inside it exists yet, so both are created here and both have to
    // be private.
    DownsampledImageDiskCache::setDirectory(cache);
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(cache).permissions(), fs::perms::owner_all);

    app.server->on("GET", "/media/avatar.png", 200, pngImage(10, 10));
    auto ui = app.show(avatar());
    ASSERT_TRUE(ui->exists(withText("loaded 10x10")));
    const fs::path file = DownsampledImageDiskCache::fileURL(keyFor());
    // Makes sure the picture went into the new folder before its permissions are judged.
    ASSERT_EQ(file.parent_path(), cache);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The directory is shared static state, so it is pointed back at the harness's own folder
    // before the test ends.
    DownsampledImageDiskCache::setDirectory(app.imageCacheDirectory);
}
