# Compiler settings shared by every target of ours. Third-party headers come in
# as system includes, so -Werror applies to project code only.
function(tundo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# A library of ours: sources given, public include root is the repository root
# so includes read "Platform/Runtime/Task.h", "TundoCoreModel/...".
function(tundo_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A module with headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  tundo_target_defaults(${target})
endfunction()

# A test executable: GoogleTest/GoogleMock, every test registered with CTest.
function(tundo_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    TUNDO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TUNDO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests")
  tundo_target_defaults(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()

# A precompiled header for a target whose files mostly include the same heavy
# headers. No timestamp in the PCH, so ccache can reuse files built against it.
function(tundo_precompile_headers target header)
  target_precompile_headers(${target} PRIVATE ${header})
  target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
endfunction()
