#!/usr/bin/env bash
# Builds SDL2 for the Linux runner that is handed out (make dist) from
# Debian's own source package (apt-get source, with Debian's patches), as a
# static library, into PREFIX. Only what the runner uses is built: the
# video and event parts with the X11 and Wayland drivers, which load their
# display libraries themselves when the window opens (no sound, joysticks
# or console video). A stamp holding the source it was built from lets a
# later run skip the fetch and the build (remove PREFIX to start over).
# Usage: dist-deps.sh PREFIX  (e.g. build-dist/deps)
set -euo pipefail
prefix=$(mkdir -p "${1:?usage: dist-deps.sh PREFIX}" && cd "$1" && pwd)
src=$prefix/src
work=$prefix/build
mkdir -p "$src" "$work" "$prefix/stamps"
jobs=${JOBS:-$(nproc)}

# The stamp names the source and how it was built; a library built
# another way is built again.
recipe="small-4"
[ -f "$prefix/stamps/sdl2" ] && [ "$(cut -d' ' -f2 "$prefix/stamps/sdl2")" = "$recipe" ] && exit 0
echo "dist-deps: SDL2 (a minute or two)"
dirs=("$src"/libsdl2-*/)
if [ ! -d "${dirs[0]}" ]; then
  (cd "$src" && apt-get source -qq libsdl2 >/dev/null 2>"$work/libsdl2-fetch.log") || {
    cat "$work/libsdl2-fetch.log" >&2
    echo "apt-get source libsdl2 failed (tools/install-deps.sh dist adds Debian's source archive)" >&2
    exit 1
  }
  dirs=("$src"/libsdl2-*/)
fi
dir=${dirs[0]%/}
# Linked into one program, SDL gains nothing from its table of every
# function for a newer SDL to take over, and the table keeps every function
# in the program: it is turned off (SDL's header asks for this edit).
sed -i 's/^#define SDL_DYNAMIC_API 1$/#define SDL_DYNAMIC_API 0/' "$dir/src/dynapi/SDL_dynapi.h"
rm -rf "$work/sdl2"
# Built for size, each function and datum in a section of its own so that
# the runner's link leaves out what it never calls; C needs no unwind
# tables. SDL's own switches leave out what the runner never asks for: the
# software renderer and its drawing, YUV pixels, run-length colour keys,
# blending blits, blits from palette pictures and the blits made for each
# pair of pixel forms (the runner blits its 32-bit picture unblended in the
# window surface's own form; other forms take SDL's general blit; a window
# without a surface of its own gets one from the OpenGL renderer).
lean="-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_A=0"
lean="$lean -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N=0 -DSDL_HAVE_BLIT_N_RGB565=0"
lean="$lean -DSDL_HAVE_BLIT_AUTO=0"
{ cmake -S "$dir" -B "$work/sdl2" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables $lean" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON \
    -DSDL_TEST=OFF -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_KMSDRM=OFF -DSDL_VULKAN=OFF -DSDL_RPATH=OFF \
    -DSDL_OPENGLES=OFF \
    -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR_SHARED=ON &&
  cmake --build "$work/sdl2" -j "$jobs" && cmake --install "$work/sdl2"; } >"$work/sdl2.log" 2>&1 ||
  { tail -40 "$work/sdl2.log" >&2; exit 1; }
echo "$(basename "$dir") $recipe" >"$prefix/stamps/sdl2"
