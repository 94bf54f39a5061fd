# Helpers that keep every target of the project built the same way.

# Warnings are errors only when asked (CI does): a newer compiler must never block a player.
function(orbit_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(ORBIT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12's string inlining at -O3 reports overlaps that cannot happen (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# orbit_library(NAME SOURCES... [DEPS ...] [PRIVATE_DEPS ...]): a static library for one folder.
# Headers are included by their path from the source root ("host/core/scene.h"); a folder's
# internals sit in its detail/ subfolder, which tests/structure keeps other targets out of.
function(orbit_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  orbit_warnings(${name})
endfunction()

# orbit_test(NAME SOURCES... [DEPS ...]): one gtest program; each test runs in its own process
# under CTest so the game's run-long static state starts fresh for every test.
function(orbit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  orbit_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()
