# Every dependency comes from Debian's packages (scripts/setup installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

if(TUNDO_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TUNDO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# The process allocator of our programs (the app, its tests and benchmarks):
# linking it replaces malloc for the whole process. The sanitizer tree keeps
# the sanitizers' own.
string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize" TUNDO_SANITIZED)
if(TUNDO_SANITIZED EQUAL -1)
  find_package(mimalloc 2.0 REQUIRED CONFIG)
  set(TUNDO_ALLOCATOR mimalloc)
else()
  set(TUNDO_ALLOCATOR "")
endif()

find_package(OpenSSL REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
# Desktop notifications over the session bus (Platform/Push only).
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)

# The records' JSON reader (inside TundoCoreModel's sources only) and the
# Unicode services (inside the .cpp files that use them).
pkg_check_modules(simdjson REQUIRED IMPORTED_TARGET simdjson)
pkg_check_modules(icu REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# Characters, breaks and case only: formatting (icu-i18n) is the program's
# module (Platform/Text/detail/FormattingLibrary.h).
pkg_check_modules(icuuc REQUIRED IMPORTED_TARGET icu-uc)
find_package(Boost 1.81 REQUIRED COMPONENTS json CONFIG)
find_package(CURL REQUIRED)
# Picture decoding (JPEG, PNG, WebP, GIF), thumbnails and JPEG encoding
# (Platform/Images and Platform/ImageTranscoding only).
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips)

# The desktop front-end's window, drawing and text (Platform/Desktop only).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# libpng, which Cairo reads its PNGs with, reads a bundled picture's rows into
# the size it is drawn at.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2 cairo fontconfig libpng16)
# The desktop's scale as the X server holds it (SDL opens the display itself).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The accessibility bridge: ATK objects that atk-bridge puts on the AT-SPI bus.
pkg_check_modules(ATKBRIDGE REQUIRED IMPORTED_TARGET atk atk-bridge-2.0)

# QR codes of links and authenticator set-ups (Platform/QRCode only).
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)

# Reading HTML as text (Platform/Text/HtmlText only).
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)

# Re-encoding pictures as JPEG (Platform/ImageTranscoding only).
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)

# The camera's pictures: PipeWire, V4L2 and their devices through GStreamer
# (Platform/Camera only).
pkg_check_modules(GSTREAMER REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0)
