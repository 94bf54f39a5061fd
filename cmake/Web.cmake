# The browser build's libraries (included by the top CMakeLists.txt under emscripten).
# Debian's packages hold native libraries only, so Bullet and Dear ImGui are compiled here from
# Debian's own sources (scripts/install-deps --web fetches them into ORBIT_WEB_SOURCES), and the
# header-only libraries are reached through a folder of links to their Debian headers, never
# through /usr/include itself (native headers must not leak into the wasm build).
set(ORBIT_WEB_SOURCES "${PROJECT_SOURCE_DIR}/build-web/sources" CACHE PATH
    "Where scripts/install-deps --web put the Bullet and Dear ImGui sources")
file(GLOB _bullet_dirs LIST_DIRECTORIES true "${ORBIT_WEB_SOURCES}/bullet-*")
file(GLOB _imgui_dirs LIST_DIRECTORIES true "${ORBIT_WEB_SOURCES}/imgui-*")
if(NOT _bullet_dirs OR NOT _imgui_dirs)
  message(FATAL_ERROR "No Bullet or Dear ImGui sources under ${ORBIT_WEB_SOURCES}: run scripts/install-deps --web")
endif()
list(GET _bullet_dirs 0 ORBIT_BULLET_SOURCE)
list(GET _imgui_dirs 0 ORBIT_IMGUI_SOURCE)

# Header-only libraries, one link each.
set(_headers "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${_headers}")
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${_headers}/${dir}" SYMBOLIC)
endforeach()
foreach(lib glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  set_target_properties(${lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_headers}")
  set_target_properties(${lib} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_headers}")
endforeach()

# Bullet: the three parts the game links, each from its one-file build; built once per build dir.
add_library(web_bullet STATIC
  "${ORBIT_BULLET_SOURCE}/src/btLinearMathAll.cpp"
  "${ORBIT_BULLET_SOURCE}/src/btBulletCollisionAll.cpp"
  "${ORBIT_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp")
target_include_directories(web_bullet SYSTEM PUBLIC "${ORBIT_BULLET_SOURCE}/src")
target_compile_options(web_bullet PRIVATE -w)
set(BULLET_INCLUDE_DIRS "${ORBIT_BULLET_SOURCE}/src")
set(BULLET_LIBRARIES web_bullet)

# Dear ImGui: the core files, no backend (host/render draws its lists itself).
add_library(web_imgui STATIC
  "${ORBIT_IMGUI_SOURCE}/imgui.cpp" "${ORBIT_IMGUI_SOURCE}/imgui_draw.cpp"
  "${ORBIT_IMGUI_SOURCE}/imgui_tables.cpp" "${ORBIT_IMGUI_SOURCE}/imgui_widgets.cpp")
target_include_directories(web_imgui SYSTEM PUBLIC "${ORBIT_IMGUI_SOURCE}" "${_headers}/stb")
target_compile_definitions(web_imgui PUBLIC IMGUI_DISABLE_DEMO_WINDOWS)
target_compile_options(web_imgui PRIVATE -w)

# stb's image reader and writer: Debian ships them compiled natively; here they are built.
set(_stb "${CMAKE_BINARY_DIR}/web-stb.c")
file(WRITE "${_stb}" "#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n"
                     "#include <stb_image.h>\n#include <stb_image_write.h>\n")
enable_language(C)
add_library(web_stb STATIC "${_stb}")
target_include_directories(web_stb SYSTEM PUBLIC "${_headers}/stb")
target_compile_options(web_stb PRIVATE -w)

# The game throws and catches (bad input, a handler that fails): exceptions stay on everywhere,
# as WebAssembly's own, which cost nothing until one is thrown (emscripten's JavaScript-based
# ones send each call that might throw through a JavaScript trampoline).
add_compile_options(-fwasm-exceptions)
# This clang warns that the <experimental/coroutine> route it needs here is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# Programs run under node (the command-line runner, the unit tests) see the real file system.
set(ORBIT_NODE_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
# emscripten's default emulator flags are refused by node 20; the .wasm is read from disk.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE STRING "" FORCE)

# GoogleTest for the unit tests under node, built from the sources Debian's libgtest-dev ships.
macro(orbit_web_gtest)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "/usr/src/googletest is missing: run scripts/install-deps")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  foreach(lib gtest gtest_main gmock gmock_main)  # googletest names them GTest::* itself
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endmacro()
