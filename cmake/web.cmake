# The runner for browsers (make web): built with emscripten into one
# script, the WebAssembly inside it, that the page template wraps into
# halvane-web.html. No window library: the web host draws the frame on a
# canvas. Included by the top-level CMakeLists instead of the native
# targets.

set(HALVANE_WEB_LAYERS package values language platform host dos ui script workfile lists
    record_editor commands startup)
set(HALVANE_WEB_SOURCES)
foreach(layer ${HALVANE_WEB_LAYERS})
  file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  list(APPEND HALVANE_WEB_SOURCES ${layer_sources})
endforeach()
# The POSIX host serves files over emscripten's file system; the window,
# the other host, the packer's files and what the web host replaces (the
# program starts, the folder notes, the own path, the processors to run
# on, the choice between the window and headless) stay out.
list(FILTER HALVANE_WEB_SOURCES EXCLUDE REGEX "/host/(win32|sdl|posix/dist)/")
list(FILTER HALVANE_WEB_SOURCES EXCLUDE REGEX "/pack_[a-z_]+\\.cpp$")
list(REMOVE_ITEM HALVANE_WEB_SOURCES
     ${CMAKE_SOURCE_DIR}/src/host/posix/host_process.cpp
     ${CMAKE_SOURCE_DIR}/src/host/posix/host_folder_notes.cpp
     ${CMAKE_SOURCE_DIR}/src/host/posix/own_executable.cpp
     ${CMAKE_SOURCE_DIR}/src/host/posix/host_processors.cpp
     ${CMAKE_SOURCE_DIR}/src/host/type_names.cpp
     ${CMAKE_SOURCE_DIR}/src/startup/backend_choice.cpp)

add_library(halvane_core STATIC ${HALVANE_WEB_SOURCES})
target_include_directories(halvane_core PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
# Exceptions are caught as on the desktop (a failed allocation, a worker
# that cannot be started). The byte loops of the finds and the case
# folding become WebAssembly's vector code (every current browser has it).
target_compile_options(halvane_core PRIVATE -fexceptions -msimd128
                       -include ${CMAKE_SOURCE_DIR}/src/host/web/web_compat.h)
include(${CMAKE_SOURCE_DIR}/cmake/generated.cmake)

# ASYNCIFY lets the blocking dialog loops yield to the page; the module is
# made by a factory the page calls; it lays out the files before main.
set(HALVANE_WEB_LINK
    -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sSINGLE_FILE=1 -sMODULARIZE=1
    -sEXPORT_NAME=HalvaneRunner -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    -sMAXIMUM_MEMORY=1GB -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sTOTAL_STACK=1048576
    -sEXPORTED_RUNTIME_METHODS=['FS','ENV'])
add_executable(halvane-web ${CMAKE_SOURCE_DIR}/src/startup/main.cpp)
target_link_libraries(halvane-web PRIVATE halvane_core)
target_compile_options(halvane-web PRIVATE -fexceptions)
target_link_options(halvane-web PRIVATE ${HALVANE_WEB_LINK})
set_target_properties(halvane-web PROPERTIES SUFFIX ".js")

# The page around the runner: the template with the runner's script put in.
set(HALVANE_WEB_PAGE ${CMAKE_BINARY_DIR}/halvane-web.html)
add_custom_command(
  OUTPUT ${HALVANE_WEB_PAGE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_SOURCE_DIR}/src/host/web/page.html
          -DSCRIPT=${CMAKE_SOURCE_DIR}/src/host/web/page.js
          -DRUNNER=$<TARGET_FILE:halvane-web> -DOUT=${HALVANE_WEB_PAGE}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  DEPENDS halvane-web ${CMAKE_SOURCE_DIR}/src/host/web/page.html
          ${CMAKE_SOURCE_DIR}/src/host/web/page.js ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  COMMENT "Making the page around the web runner"
  VERBATIM)
add_custom_target(halvane-web-page ALL DEPENDS ${HALVANE_WEB_PAGE})
