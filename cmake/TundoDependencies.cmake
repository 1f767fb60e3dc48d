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

# Boost 1.81 (Debian's versioned packages): Asio and Beast for the realtime
# connection, Boost.JSON for its packets. OpenSSL for TLS.
find_package(Boost 1.81.0 EXACT CONFIG REQUIRED COMPONENTS json)
find_package(OpenSSL REQUIRED)
