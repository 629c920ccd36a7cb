# The web build: Debian's emscripten, with the dependencies that
# scripts/build-web-deps builds for WebAssembly from Debian's sources into a
# cache prefix outside the repository (emscripten's own ports would download
# them). Programs run under node: ctest's emulator, with node's own fetch
# off, so that the generated loader reads the .wasm from the file system.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT VEXLO_WEB_DEPS)
  if(DEFINED ENV{VEXLO_WEB_DEPS})
    set(VEXLO_WEB_DEPS $ENV{VEXLO_WEB_DEPS})
  else()
    set(VEXLO_WEB_DEPS $ENV{HOME}/.cache/vexlo/wasm)
  endif()
endif()
set(VEXLO_WEB_DEPS ${VEXLO_WEB_DEPS} CACHE PATH "zlib, libpng, libjpeg-turbo and GoogleTest built for WebAssembly")
list(APPEND CMAKE_FIND_ROOT_PATH ${VEXLO_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${VEXLO_WEB_DEPS})

find_program(VEXLO_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VEXLO_NODE} --no-experimental-fetch CACHE STRING "" FORCE)

# The engine's libraries call each other both ways and are linked as one
# group (vexlo_link_engine); emcc takes the group as GNU ld does.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
