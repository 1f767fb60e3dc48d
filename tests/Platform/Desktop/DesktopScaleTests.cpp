/*
 * Checks how a display scale is derived from desktop settings, from raw input to final factor. Two
 * parsers are tested on their own, one for the text of the resource database and one for the
 * binary XSETTINGS property, and desktopScale is tested on settings filled in by hand. Everything
 * is passed in as values, so the tests need no display. SettingsBlob encodes properties in either
 * byte order for the parser tests, which read them back intact or deliberately damaged.
 */
#include "Platform/Desktop/DesktopScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace tundo::platform::desktop;

TEST(DesktopScale, FollowsTheDesktopsSettings) {
    struct Case {
        const char* what;
        DesktopScaleSettings settings;
        double scale;
    };
    // A DPI is divided by 96, rounded to quarter steps and kept between 1 and 4: 100 gives 1.04
    // and so 1, 1000 gives 10.4 and so 4. A whole, positive GDK_SCALE overrides the DPI. The
    // XSETTINGS window scale does not multiply the DPI given beside it: 240 with a window scale of
    // 2 is 2.5, not 5.
    const Case cases[] = {
        {"nothing said", {}, 1},
        {"Xft.dpi 96", {.resourceDpi = 96}, 1},
        {"Xft.dpi 192", {.resourceDpi = 192}, 2},
        {"Xft.dpi 144", {.resourceDpi = 144}, 1.5},
        {"Xft.dpi 120", {.resourceDpi = 120}, 1.25},
        {"Xft.dpi 100: a quarter step, not a blur", {.resourceDpi = 100}, 1},
        {"Xft.dpi 72: never below one pixel a point", {.resourceDpi = 72}, 1},
        {"Xft.dpi 1000: no more than four", {.resourceDpi = 1000}, 4},
        {"GDK_SCALE 2", {.gdkScale = "2"}, 2},
        {"GDK_SCALE 2 fixes the scale over Xft.dpi 192", {.gdkScale = "2", .resourceDpi = 192}, 2},
        {"GDK_SCALE 1 fixes it too", {.gdkScale = "1", .resourceDpi = 192}, 1},
        {"GDK_SCALE 3", {.gdkScale = "3"}, 3},
        {"GDK_SCALE not whole: the DPI", {.gdkScale = "1.5", .resourceDpi = 192}, 2},
        {"GDK_SCALE 0: the DPI", {.gdkScale = "0", .resourceDpi = 144}, 1.5},
        {"GDK_SCALE empty", {.gdkScale = "", .resourceDpi = 120}, 1.25},
        {"GDK_SCALE not a number", {.gdkScale = "two"}, 1},
        {"XSETTINGS DPI before the resource", {.xsettingsDpi = 192, .resourceDpi = 96}, 2},
        {"XSETTINGS window scale 2 and its DPI", {.xsettingsDpi = 192, .xsettingsWindowScale = 2}, 2},
        {"XSETTINGS window scale alone", {.xsettingsWindowScale = 2}, 2},
        {"XSETTINGS window scale 2 with larger text", {.xsettingsDpi = 240, .xsettingsWindowScale = 2}, 2.5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(desktopScale(c.settings), c.scale) << c.what;
}

TEST(DesktopScale, ReadsXftDpiFromTheResourceDatabase) {
    struct Case {
        const char* resources;
        std::optional<double> dpi;
    };
    // The last usable value wins, so a later "large" does not undo 192. Blanks round the name and
    // value are ignored, while a zero, a negative number or a missing colon counts as no value.
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"  Xft.dpi :  120.5  \r\n", 120.5},
        {"Xft.dpi:\t96\nXft.dpi:\t192", 192},
        {"Xft.dpi:\t192\nXft.dpi:\tlarge\n", 192},
        {"Xft.dpix:\t192\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpi\n", std::nullopt},
        {"Xcursor.size:\t24\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(xftDpiResource(c.resources), c.dpi) << c.resources;
}

namespace {

// An XSETTINGS property as a manager writes it, in either byte order.
struct SettingsBlob {
    // Set this before adding entries: each is encoded as it is added, and build() encodes just the
    // property's header.
    bool bigEndian = false;
    std::vector<std::string> entries;
    std::string bytes;

    // Writes the lowest `width` bytes of `v`. In four bytes, 196608 is 0, 0, 3, 0 with the least
    // significant first and 0, 3, 0, 0 the other way round.
    void put(std::uint32_t v, int width, std::string& out) const {
        for (int i = 0; i < width; ++i) {
            int shift = bigEndian ? (width - 1 - i) * 8 : i * 8;
            out.push_back(char((v >> shift) & 0xff));
        }
    }
    // Counts from the start of `out`, which works for a lone entry because entries start on a
    // multiple of four in the property too.
    void pad(std::string& out) const {
        while (out.size() % 4) out.push_back('\0');
    }
    std::string header(int type, const std::string& name) const {
        std::string e;
        put(std::uint32_t(type), 1, e);
        e.push_back('\0');
        // The length is that of the bare name, without padding: "Xft/DPI" is written as 7, though
        // one zero byte follows it.
        put(std::uint32_t(name.size()), 2, e);
        e += name;
        pad(e);
        put(7, 4, e);  // last change
        return e;
    }
    SettingsBlob& integer(const std::string& name, std::int32_t value) {
        std::string e = header(0, name);
        put(std::uint32_t(value), 4, e);
        entries.push_back(e);
        return *this;
    }
    SettingsBlob& text(const std::string& name, const std::string& value) {
        std::string e = header(1, name);
        put(std::uint32_t(value.size()), 4, e);
        e += value;
        pad(e);
        entries.push_back(e);
        return *this;
    }
    SettingsBlob& color(const std::string& name) {
        std::string e = header(2, name);
        // A colour has a fixed size of eight bytes, so it needs neither a length nor padding.
        e += std::string(8, '\x7f');
        entries.push_back(e);
        return *this;
    }
    // A `count` that differs from the real number makes a property whose header lies about its
    // entries.
    std::string build(std::optional<std::uint32_t> count = std::nullopt) const {
        std::string out;
        out.push_back(bigEndian ? 1 : 0);
        out += std::string(3, '\0');
        put(42, 4, out);
        put(count.value_or(std::uint32_t(entries.size())), 4, out);
        for (const auto& e : entries) out += e;
        return out;
    }
};

} // namespace

TEST(DesktopScale, ReadsTheScaleEntriesOfAnXSettingsProperty) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "most significant byte first" : "least significant byte first");
        SettingsBlob blob;
        blob.bigEndian = bigEndian;
        // The text and the colour stand before wanted entries, so the parser must step over each
        // by its exact size. The DPI is stored in 1024ths: 196608 / 1024 = 192.
        blob.text("Net/ThemeName", "Adwaita").integer("Gdk/WindowScalingFactor", 2).color("Gtk/Colour").integer("Xft/DPI", 196608);
        auto parsed = parseXSettings(blob.build());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->dpi, 192.0);
        EXPECT_EQ(parsed->windowScale, 2);

        // -1 is the desktop's default: as if it were not set.
        SettingsBlob defaults;
        defaults.bigEndian = bigEndian;
        defaults.integer("Xft/DPI", -1).integer("Xft/Antialias", 1);
        parsed = parseXSettings(defaults.build());
        // A property without usable values still parses; it is the fields that stay empty. Failure
        // is kept for malformed bytes.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->dpi, std::nullopt);
        EXPECT_EQ(parsed->windowScale, std::nullopt);
    }
}

TEST(DesktopScale, RefusesBrokenXSettingsProperties) {
    SettingsBlob blob;
    blob.integer("Xft/DPI", 196608).text("Net/IconThemeName", "gnome");
    const std::string whole = blob.build();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badOrder = whole;
    badOrder[0] = 7;
    std::string badType = whole;
    // The property's header takes 12 bytes, so byte 12 is the type of the first entry. The types
    // written above are 0, 1 and 2.
    badType[12] = 5;
    // "gnome" is padded with three zero bytes, so cutting three off the end removes nothing but
    // padding, and even that is refused. The first entry is complete there, yet no partial result
    // may come back.
    const Case cases[] = {
        {"empty", ""},
        {"no byte order", badOrder},
        {"an unknown type", badType},
        {"more entries than there are", blob.build(3)},
        {"cut inside an entry", whole.substr(0, whole.size() - 3)},
        {"cut inside the header", whole.substr(0, 6)},
    };
    for (const Case& c : cases) EXPECT_EQ(parseXSettings(c.bytes).has_value(), false) << c.what;
}
