#!/usr/bin/env bash
# Builds the libraries of the Windows build from Debian's own source
# packages (apt-get source, with Debian's patches), as static mingw-w64
# libraries, into PREFIX: zlib, libpng, SDL2, and GoogleTest from the source
# that libgtest-dev installs in /usr/src/googletest. Each library leaves a
# stamp holding the source it was built from; a later run finds the stamp
# and neither fetches nor builds again (remove PREFIX to start over).
# Usage: windows-deps.sh PREFIX  (e.g. build-windows/deps)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mkdir -p "${1:?usage: windows-deps.sh PREFIX}" && cd "$1" && pwd)
src=$prefix/src
work=$prefix/build
mkdir -p "$src" "$work" "$prefix/stamps"
jobs=${JOBS:-$(nproc)}
host=x86_64-w64-mingw32
cc=$host-gcc-posix
toolchain=$here/cmake/mingw-w64-x86_64.cmake

# The folder of Debian's source package SOURCE, fetched when it is not here
# yet; the variable named by OUT gets its path.
fetch() {
  local pkg=$1 out=$2 dirs
  dirs=("$src/$pkg"-*/)
  if [ ! -d "${dirs[0]}" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>"$work/$pkg-fetch.log") || {
      cat "$work/$pkg-fetch.log" >&2
      echo "apt-get source $pkg failed (tools/install-deps.sh windows adds Debian's source archive)" >&2
      exit 1
    }
    dirs=("$src/$pkg"-*/)
  fi
  printf -v "$out" '%s' "${dirs[0]%/}"
}

stamped() { [ -f "$prefix/stamps/$1" ]; }
stamp() { echo "$2" >"$prefix/stamps/$1"; }

cmake_lib() {  # SOURCE_DIR NAME CMAKE_ARGS...
  local from=$1 to=$work/$2
  shift 2
  rm -rf "$to"
  { cmake -S "$from" -B "$to" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DHALVANE_WINDOWS_DEPS="$prefix" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
    cmake --build "$to" -j "$jobs" && cmake --install "$to"; } >"$to.log" 2>&1 ||
    { tail -40 "$to.log" >&2; exit 1; }
}

if ! stamped zlib; then
  echo "windows-deps: zlib"
  fetch zlib dir
  (cd "$dir" && CHOST=$host CC=$cc AR=$host-ar RANLIB=$host-ranlib ./configure --static --prefix="$prefix" &&
    make clean && make -j "$jobs" libz.a && make install) >"$work/zlib.log" 2>&1 ||
    { tail -40 "$work/zlib.log" >&2; exit 1; }
  stamp zlib "$(basename "$dir")"
fi

if ! stamped libpng; then
  echo "windows-deps: libpng"
  fetch libpng1.6 dir
  cmake_lib "$dir" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  stamp libpng "$(basename "$dir")"
fi

# SDL's stamp also names how it was built; one built another way is built
# again. Linked into one program, SDL needs no table of every function for
# a newer SDL to take over (the table keeps every function in the program;
# SDL's header asks for this edit), and it is built for size, each function
# in a section of its own (not each datum: for this target GCC would put
# each zero datum into initialised data), without what the runner never
# asks for: sound, joysticks and the like, the renderers and OpenGL (a
# window on Windows always draws through its own surface), the drivers that
# show nothing, the C library's number scanning (SDL's own is far smaller),
# YUV pixels, colour-key runs and all blits but the general one (the runner
# blits unblended in the window surface's own pixel form). Two calls are
# taken out of SDL's source, as nothing can reach them here: the window
# framebuffer through a renderer (Windows draws through GDI, and no renderer
# is built), which alone keeps the whole render API, and the event log
# (a hint for debugging SDL). SDL formats with its own printf, and its few
# lines to standard error go through msvcrt's, so that mingw's own printf
# and its float conversion stay out.
sdl_recipe="small-5"
if [ "$(cut -d' ' -f2 "$prefix/stamps/sdl2" 2>/dev/null)" != "$sdl_recipe" ]; then
  echo "windows-deps: SDL2 (a minute or two)"
  fetch libsdl2 dir
  sed -i 's/^#define SDL_DYNAMIC_API 1$/#define SDL_DYNAMIC_API 0/' "$dir/src/dynapi/SDL_dynapi.h"
  # Each edit is made once (the source is kept) and checked, so that a
  # newer source that no longer matches stops the build.
  sed -i 's/^        if (attempt_texture_framebuffer) {$/        if (0 \&\& attempt_texture_framebuffer) {/' \
    "$dir/src/video/SDL_video.c"
  sed -i 's/^    if (SDL_EventLoggingVerbosity > 0) {$/    if (0 \&\& SDL_EventLoggingVerbosity > 0) {/' \
    "$dir/src/events/SDL_events.c"
  grep -q '^        if (0 && attempt_texture_framebuffer) {$' "$dir/src/video/SDL_video.c" &&
    grep -q '^    if (0 && SDL_EventLoggingVerbosity > 0) {$' "$dir/src/events/SDL_events.c" ||
    { echo "windows-deps: SDL's source no longer has the lines this recipe takes out" >&2; exit 1; }
  lean="-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_A=0"
  lean="$lean -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N=0 -DSDL_HAVE_BLIT_N_RGB565=0"
  lean="$lean -DSDL_HAVE_BLIT_AUTO=0"
  cmake_lib "$dir" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS="-ffunction-sections -D__USE_MINGW_ANSI_STDIO=0 $lean" \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_VULKAN=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF \
    -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DHAVE_SSCANF=0 -DHAVE_VSSCANF=0 -DHAVE_STRTOD=0 \
    -DHAVE_ATOF=0 -DHAVE_VSNPRINTF=0
  stamp sdl2 "$(basename "$dir") $sdl_recipe"
fi

gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)
if [ "$(cat "$prefix/stamps/googletest" 2>/dev/null)" != "$gtest_version" ]; then
  echo "windows-deps: GoogleTest"
  cmake_lib /usr/src/googletest googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  stamp googletest "$gtest_version"
fi
