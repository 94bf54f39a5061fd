# Helpers that keep every target of the project built the same way.

# Warnings are errors only in CI-like builds so a newer compiler cannot block a player.
function(orbit_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

# orbit_library(NAME SOURCES... [DEPS ...]): a static library for one folder.
function(orbit_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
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
