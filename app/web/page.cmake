# The browser page: orbit-strike-web and every file the site serves, in ${ORBIT_SITE_DIR}
# (build-web/site): index.html, the program (.js, .wasm, .data with the levels and the UI
# fonts cut down to the characters the game draws), the manifest, its icons and the service
# worker, which names the build so a new one replaces the cached files.
set(ORBIT_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the browser page is assembled")
set(_web "${PROJECT_SOURCE_DIR}/app/web")
set(_gen "${CMAKE_BINARY_DIR}/web-gen")
file(MAKE_DIRECTORY "${ORBIT_SITE_DIR}" "${_gen}")

find_program(PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_fonts "")
foreach(font DejaVuSans DejaVuSans-Bold)
  set(_out "${_gen}/${font}.ttf")
  add_custom_command(OUTPUT "${_out}"
    COMMAND "${PYFTSUBSET}" "/usr/share/fonts/truetype/dejavu/${font}.ttf" --unicodes=U+0020-007E,U+00A0-00FF
            --no-hinting "--output-file=${_out}"
    DEPENDS "/usr/share/fonts/truetype/dejavu/${font}.ttf"
    COMMENT "Cutting ${font} down to the characters the game draws")
  list(APPEND _fonts "${_out}")
endforeach()

file(GLOB _levels CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/levels/*.json")
add_custom_target(orbit_web_fonts DEPENDS ${_fonts})

add_executable(orbit-strike-web ${_web}/web_main.cpp ${_web}/web_page.cpp)
target_link_libraries(orbit-strike-web PRIVATE app_runner host_render)
orbit_warnings(orbit-strike-web)
# EM_ASM's JavaScript names its arguments $0, $1...
target_compile_options(orbit-strike-web PRIVATE -Wno-dollar-in-identifier-extension)
add_dependencies(orbit-strike-web orbit_web_fonts)
set_target_properties(orbit-strike-web PROPERTIES OUTPUT_NAME orbit-strike RUNTIME_OUTPUT_DIRECTORY "${ORBIT_SITE_DIR}"
                                                  LINK_DEPENDS "${_fonts};${_levels}")
target_link_options(orbit-strike-web PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall,HEAPF32 -sINVOKE_RUN=1
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content/levels@/levels"
  "SHELL:--preload-file ${_gen}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${_gen}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "SHELL:--exclude-file *README*")

# The static files, and the service worker with the build's name stamped in.
set(_static index.html manifest.webmanifest)
foreach(f ${_static})
  add_custom_command(OUTPUT "${ORBIT_SITE_DIR}/${f}" COMMAND ${CMAKE_COMMAND} -E copy "${_web}/${f}" "${ORBIT_SITE_DIR}/${f}"
                     DEPENDS "${_web}/${f}")
  list(APPEND _site_files "${ORBIT_SITE_DIR}/${f}")
endforeach()
add_custom_command(OUTPUT "${ORBIT_SITE_DIR}/icon-192.png" "${ORBIT_SITE_DIR}/icon-512.png"
  COMMAND "${Python3_EXECUTABLE}" "${_web}/make_icons.py" "${ORBIT_SITE_DIR}"
  DEPENDS "${_web}/make_icons.py" COMMENT "Drawing the page's icons")
add_custom_target(orbit_web_site ALL
  COMMAND "${Python3_EXECUTABLE}" "${_web}/stamp_worker.py" "${_web}/service-worker.js" "${ORBIT_SITE_DIR}"
  DEPENDS ${_site_files} "${ORBIT_SITE_DIR}/icon-192.png" "${ORBIT_SITE_DIR}/icon-512.png" orbit-strike-web
          "${_web}/service-worker.js" "${_web}/stamp_worker.py"
  COMMENT "Stamping the service worker with this build's files")
