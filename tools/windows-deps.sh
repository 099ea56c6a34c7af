#!/usr/bin/env bash
# Builds the libraries of the Windows build from Debian's own source
# packages, as static mingw-w64 libraries, into PREFIX: zlib, libpng, SDL2
# and GoogleTest (from /usr/src/googletest of libgtest-dev). Each library
# leaves a stamp named after its source version; a second run with the same
# sources does nothing.
# Usage: windows-deps.sh PREFIX  (e.g. build-windows/deps)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mkdir -p "${1:?usage: windows-deps.sh PREFIX}" && cd "$1" && pwd)
src=$prefix/src
mkdir -p "$src" "$prefix/stamps"
jobs=${JOBS:-$(nproc)}
host=x86_64-w64-mingw32
cc=$host-gcc-posix
toolchain=$here/cmake/mingw-w64-x86_64.cmake

# The source folder of a Debian source package, fetched with apt-get source
# when it is not there yet: SOURCE VERSION FOLDER_SUFFIX.
fetch() {
  local pkg=$1 version=$2
  if [ ! -d "$src/$pkg-$3" ]; then
    (cd "$src" && apt-get source -qq "$pkg=$version" >/dev/null 2>"$src/$pkg.log") ||
      { cat "$src/$pkg.log" >&2; echo "apt-get source $pkg=$version failed (is a deb-src entry present? tools/install-deps.sh windows adds one)" >&2; exit 1; }
  fi
}

stamped() { [ -f "$prefix/stamps/$1" ]; }
stamp() { touch "$prefix/stamps/$1"; }

cmake_lib() {  # SOURCE_DIR BUILD_DIR CMAKE_ARGS...
  local from=$1 to=$2
  shift 2
  cmake -S "$from" -B "$to" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DHALVANE_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$to.log" 2>&1 &&
    cmake --build "$to" -j "$jobs" >>"$to.log" 2>&1 &&
    cmake --install "$to" >>"$to.log" 2>&1 ||
    { tail -40 "$to.log" >&2; exit 1; }
}

zlib_version=1:1.2.13.dfsg-1
if ! stamped zlib-1.2.13; then
  echo "windows-deps: zlib"
  fetch zlib "$zlib_version" 1.2.13.dfsg
  (cd "$src/zlib-1.2.13.dfsg" &&
    CHOST=$host CC=$cc AR=$host-ar RANLIB=$host-ranlib ./configure --static --prefix="$prefix" &&
    make -j "$jobs" libz.a && make install) >"$src/zlib-build.log" 2>&1 ||
    { tail -40 "$src/zlib-build.log" >&2; exit 1; }
  stamp zlib-1.2.13
fi

png_version=1.6.39-2+deb12u5
if ! stamped libpng-1.6.39; then
  echo "windows-deps: libpng"
  fetch libpng1.6 "$png_version" 1.6.39
  cmake_lib "$src/libpng1.6-1.6.39" "$src/libpng-build" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  stamp libpng-1.6.39
fi

sdl_version=2.26.5+dfsg-1
if ! stamped sdl2-2.26.5; then
  echo "windows-deps: SDL2 (a few minutes)"
  fetch libsdl2 "$sdl_version" 2.26.5+dfsg
  cmake_lib "$src/libsdl2-2.26.5+dfsg" "$src/sdl2-build" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  stamp sdl2-2.26.5
fi

# GoogleTest comes as source with libgtest-dev; the stamp holds its version.
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)
if ! stamped "googletest-$gtest_version"; then
  echo "windows-deps: GoogleTest"
  rm -rf "$src/googletest-build"
  cmake_lib /usr/src/googletest "$src/googletest-build" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  stamp "googletest-$gtest_version"
fi
