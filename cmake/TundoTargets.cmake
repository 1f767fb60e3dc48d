# Compiler settings shared by every target of ours. Third-party headers come in
# as system includes, so -Werror applies to project code only.
function(tundo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# A program of ours: linked with the process allocator (TundoDependencies).
# The loader looks each symbol up through the libraries in the order the
# program names them, so the libraries most symbols come from (the C and C++
# runtimes, OpenSSL's own BIND_NOW references, GLib, ICU) are named first:
# a quarter fewer steps before main. The allocator stays first, to take
# malloc's place; only those a program uses are kept (--as-needed).
function(tundo_program target)
  if(TUNDO_ALLOCATOR)
    target_link_libraries(${target} PRIVATE ${TUNDO_ALLOCATOR})
    target_link_options(${target} PRIVATE
      "SHELL:$<TARGET_LINKER_FILE:${TUNDO_ALLOCATOR}> -Wl,--push-state,--as-needed $<TARGET_LINKER_FILE:OpenSSL::Crypto> -lm -lc -lstdc++ -lgcc_s -lglib-2.0 -lgobject-2.0 -licuuc -Wl,--pop-state")
    # Relative relocations packed (cmake/PackedRelocations.cpp): the loader
    # reads and pages in 4 KB of them instead of 400 KB.
    if(TUNDO_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/PackedRelocations.cpp)
      target_link_options(${target} PRIVATE "LINKER:--pack-dyn-relocs=relr")
    endif()
  endif()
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
  # Each function in a section of its own, so a program can lay out what its
  # start runs together (Tundo/startup.order).
  target_compile_options(${target} PRIVATE -ffunction-sections)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  tundo_target_defaults(${target})
endfunction()

# How a test executable's tests become CTest tests. 0: each GoogleTest case
# is its own CTest test (one process each: best for picking one out). N > 0:
# each executable is N CTest tests, its cases shared out by GoogleTest's own
# sharding; a process costs more than most cases take, so CI runs this way.
# Executables marked PER_CASE (their cases need a process each) stay per case.
set(TUNDO_TEST_SHARDS 0 CACHE STRING "CTest tests per test executable (0: one per case)")
# A shard holds hundreds of cases, so the per-case time limits do not apply.
set(TUNDO_TEST_SHARD_TIMEOUT 1200 CACHE STRING "Time limit of one shard, in seconds")

# The sanitizer tree runs several times slower: its per-test time limits are
# this many times the ones given (the waits inside read TUNDO_TEST_WAIT_SCALE).
set(TUNDO_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor on the tests' own time limits")
function(tundo_scaled_timeouts out)
  set(result "")
  set(scale_next OFF)
  foreach(item IN LISTS ARGN)
    if(scale_next)
      math(EXPR item "${item} * ${TUNDO_TEST_TIMEOUT_SCALE}")
      set(scale_next OFF)
    elseif(item STREQUAL "TIMEOUT")
      set(scale_next ON)
    endif()
    list(APPEND result ${item})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A test executable: GoogleTest/GoogleMock, every test registered with CTest.
function(tundo_test target)
  cmake_parse_arguments(ARG "PER_CASE" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  tundo_program(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    TUNDO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TUNDO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests")
  tundo_target_defaults(${target})
  tundo_scaled_timeouts(ARG_PROPERTIES ${ARG_PROPERTIES})
  if(TUNDO_TEST_SHARDS GREATER 0 AND NOT ARG_PER_CASE)
    tundo_register_shards(${target} ${TUNDO_TEST_SHARDS} ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
  endif()
endfunction()

# <target>.shard<i>of<n>: the executable with GTEST_TOTAL_SHARDS/GTEST_SHARD_INDEX
# set, and the properties the per-case tests would have (a TIMEOUT becomes the
# shard's limit, an ENVIRONMENT is kept beside the shard's own).
function(tundo_register_shards target shards)
  set(properties ${ARGN})
  set(environment "")
  set(rest "")
  list(LENGTH properties count)
  set(i 0)
  while(i LESS count)
    list(GET properties ${i} name)
    math(EXPR j "${i} + 1")
    list(GET properties ${j} value)
    if(name STREQUAL "ENVIRONMENT")
      list(APPEND environment ${value})
    elseif(NOT name STREQUAL "TIMEOUT")
      list(APPEND rest ${name} ${value})
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(test ${target}.shard${index}of${shards})
    set(shard_environment ${environment} GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
    add_test(NAME ${test} COMMAND ${target})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "${shard_environment}"
      TIMEOUT ${TUNDO_TEST_SHARD_TIMEOUT}
      ${rest})
  endforeach()
endfunction()

# A precompiled header for a target whose files mostly include the same heavy
# headers. No timestamp in the PCH, so ccache can reuse files built against it.
function(tundo_precompile_headers target header)
  target_precompile_headers(${target} PRIVATE ${header})
  target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
endfunction()
