#include "Platform/Images/detail/PictureCodec.h"

#include "Platform/Config/AppResources.h"

#include <cstdio>

#include <dlfcn.h>

namespace tundo::platform::detail {

const PictureCodec* pictureCodec() {
    static const PictureCodec* const codec = []() -> const PictureCodec* {
        const auto path = AppResources::modulesDirectory() / pictureCodecModule;
        // Its symbols stay its own: the program's names are not libvips'.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "tundo: pictures cannot be shown: %s\n", ::dlerror());
            return nullptr;
        }
        using Entry = const PictureCodec* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, pictureCodecEntry));
        const PictureCodec* table = entry ? entry() : nullptr;
        if (!table || table->layout != PictureCodec::currentLayout) {
            std::fprintf(stderr, "tundo: pictures cannot be shown: %s is not this program's\n", path.c_str());
            return nullptr;
        }
        return table;
    }();
    return codec;
}

} // namespace tundo::platform::detail
