// The locale catalogue file. Oracles: nothing throws; a file that decodes
// gives entries that, written back as a catalogue file, decode to the same
// entries; a file is accepted or refused whole (one entry made bad refuses
// it); keys are read literally (a camel-case key is not the snake-case one).

#include "fuzz/FuzzSupport.h"
#include "Tundo/Settings/LocaleCatalog.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string>

namespace {

using tundo::LocaleCatalogLoader;
using tundo::LocaleEntry;

std::optional<std::vector<LocaleEntry>> decoded(std::string_view json) {
    try {
        return LocaleCatalogLoader::decode(json);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("the catalogue reader never throws", __FILE__, __LINE__, e.what());
    }
}

boost::json::object entryObject(const LocaleEntry& entry) {
    return {{"code", entry.code},
            {"display_native", entry.displayNative},
            {"display_en", entry.displayEn},
            {"regional_default", entry.regionalDefault},
            {"rtl", entry.rtl}};
}

std::string fileOf(const boost::json::array& locales) {
    boost::json::object file{{"version", 1}, {"aliases", boost::json::object{{"en-US", "en"}}},
                             {"default_locale", "en"}};
    file["locales"] = locales;
    return boost::json::serialize(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries = decoded(tundo::fuzz::asText(data, size));
    if (!entries) return 0;

    boost::json::array locales;
    for (const auto& entry : *entries) locales.push_back(entryObject(entry));
    const std::string file = fileOf(locales);
    FUZZ_REQUIRE_MSG(decoded(file) == entries, file);

    if (!entries->empty()) {
        // One entry whose flag is text, or whose code is camel-cased, refuses the file.
        auto badFlag = locales;
        badFlag.back().as_object()["rtl"] = "false";
        FUZZ_REQUIRE(!decoded(fileOf(badFlag)));
        auto camel = locales;
        auto& object = camel.front().as_object();
        object["displayNative"] = object["display_native"];
        object.erase("display_native");
        FUZZ_REQUIRE(!decoded(fileOf(camel)));
    }
    return 0;
}
