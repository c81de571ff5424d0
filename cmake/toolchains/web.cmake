# The browser's build with Debian's Emscripten (scripts/build-web.sh sets
# NODE_PATH so that its tools find Debian's JavaScript modules).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
