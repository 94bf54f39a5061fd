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
  orbit_pch(${name} lib ${ARG_DEPS})
endfunction()

# orbit_test(NAME SOURCES... [DEPS ...]): one gtest program; each test runs in its own process
# under CTest so the game's run-long static state starts fresh for every test.
function(orbit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  if(EMSCRIPTEN)
    target_link_options(${name} PRIVATE ${ORBIT_NODE_LINK_OPTIONS})
  endif()
  orbit_warnings(${name})
  orbit_pch(${name} test ${ARG_DEPS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()

# Precompiled headers (GCC, ORBIT_PCH): cmake/pch/third_party.h for libraries and
# third_party_test.h for test programs, each built once in orbit_pch_lib / orbit_pch_test and
# reused by every target of its kind. GCC refuses a header built under other macros, and SDL's
# flags define _REENTRANT, so a target that sees SDL builds its own if it has enough units to
# pay for it. orbit_pch_targets() makes the two shared ones.
set(ORBIT_PCH_OWN_MIN_SOURCES 3)

function(orbit_pch_targets)
  if(NOT ORBIT_PCH_ACTIVE)
    return()
  endif()
  set(anchor ${PROJECT_BINARY_DIR}/pch/anchor.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// The unit the shared precompiled headers are built with.\n")
  add_library(orbit_pch_lib OBJECT ${anchor})
  target_link_libraries(orbit_pch_lib PRIVATE glm::glm)
  orbit_warnings(orbit_pch_lib)
  target_precompile_headers(orbit_pch_lib PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/third_party.h)
  if(ORBIT_BUILD_TESTS)
    add_library(orbit_pch_test OBJECT ${anchor})
    target_link_libraries(orbit_pch_test PRIVATE glm::glm GTest::gtest)
    orbit_warnings(orbit_pch_test)
    target_precompile_headers(orbit_pch_test PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/third_party_test.h)
  endif()
endfunction()

# orbit_pch(TARGET lib|test DEPS...): gives a target its precompiled header.
function(orbit_pch target kind)
  if(NOT ORBIT_PCH_ACTIVE)
    return()
  endif()
  set(header ${PROJECT_SOURCE_DIR}/cmake/pch/third_party.h)
  if(kind STREQUAL "test")
    set(header ${PROJECT_SOURCE_DIR}/cmake/pch/third_party_test.h)
  endif()
  set(sees_sdl FALSE)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^(PkgConfig::SDL2|app_window)$")
      set(sees_sdl TRUE)
    endif()
  endforeach()
  if(NOT sees_sdl)
    target_precompile_headers(${target} REUSE_FROM orbit_pch_${kind})
  else()
    get_target_property(sources ${target} SOURCES)
    list(LENGTH sources count)
    if(count GREATER_EQUAL ORBIT_PCH_OWN_MIN_SOURCES)
      target_precompile_headers(${target} PRIVATE ${header})
    endif()
  endif()
endfunction()
