# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, which std::thread and std::mutex need). Libraries are looked for
# only in HALVANE_WINDOWS_DEPS, where tools/windows-deps.sh builds them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT HALVANE_WINDOWS_DEPS)
  set(HALVANE_WINDOWS_DEPS "$ENV{HALVANE_WINDOWS_DEPS}")
endif()
if(NOT HALVANE_WINDOWS_DEPS)
  message(FATAL_ERROR "Set HALVANE_WINDOWS_DEPS to the prefix tools/windows-deps.sh filled")
endif()
# Passed on to the try_compile projects CMake makes while it looks around.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HALVANE_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH ${HALVANE_WINDOWS_DEPS} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under wine, in a wine prefix of the build's own: ctest
# and gtest_discover_tests start them through this wrapper.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
    ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
