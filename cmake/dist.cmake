# The Linux runner handed out to players (HALVANE_DIST, make dist): it needs
# only the C library, glibc 2.31 or later, and the display libraries SDL
# loads itself. SDL2, libpng and zlib are static libraries (CMakeLists.txt),
# the C++ runtime is linked in, and the calls of glibc functions that got a
# newer version after 2.31 go to the 2.2.5 versions (src/host/posix/dist/glibc_floor.cpp).

# The functions of glibc 2.36 (the build machine's, Debian 12) whose newest
# version is past 2.31 and that the runner, the packer, the C++ runtime or
# SDL call; e2e.dist_symbols holds the programs to 2.31.
set(HALVANE_GLIBC_FLOOR_WRAPPED
  __libc_start_main __libc_single_threaded _dl_find_object arc4random
  dlopen dlsym dlclose dlerror
  pthread_create pthread_join pthread_detach pthread_attr_setstacksize
  pthread_key_create __pthread_key_create pthread_key_delete pthread_getspecific
  pthread_setspecific pthread_once pthread_mutex_trylock pthread_mutexattr_init
  pthread_mutexattr_settype pthread_sigmask
  sem_init sem_destroy sem_wait sem_trywait sem_timedwait sem_post sem_getvalue
  exp log pow
  stat lstat fstat fstat64)

function(halvane_dist_executable target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/host/posix/dist/glibc_floor.cpp)
  set(options -static-libstdc++ -static-libgcc "LINKER:--gc-sections")
  foreach(name ${HALVANE_GLIBC_FLOOR_WRAPPED})
    list(APPEND options "LINKER:--wrap=${name}")
  endforeach()
  # Before 2.34 the threads and dlopen lived in libraries of their own,
  # which an older glibc loads only when they are named.
  list(APPEND options "LINKER:--push-state,--no-as-needed" "LINKER:-l:libpthread.so.0"
       "LINKER:-l:libdl.so.2" "LINKER:--pop-state")
  target_link_options(${target} PRIVATE ${options})
endfunction()
