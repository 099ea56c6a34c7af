// The runner handed out to players runs on glibc 2.31 and later, also when
// it is built on a newer glibc. A program linked against glibc takes the
// newest version of each function it calls; the functions below got a new
// version after 2.31 (most when libpthread and libdl moved into libc in
// 2.34). The link renames every call to one of them, in our code, the
// static C++ runtime and SDL alike (-Wl,--wrap=NAME, cmake/dist.cmake), to
// __wrap_NAME, which calls the version every glibc since 2.2.5 has.
// Linked only into that build; the libraries that held these functions
// before 2.34 (libpthread.so.0, libdl.so.2) are named as needed, so that an
// older glibc loads them.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <stdint.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>

// The call of a wrapped function: NAME_floor is NAME at GLIBC_2.2.5.
#define HALVANE_OLD(ret, name, params, args)                  \
    extern "C" ret name##_floor params;                       \
    __asm__(".symver " #name "_floor," #name "@GLIBC_2.2.5"); \
    extern "C" ret __wrap_##name params {                     \
        return name##_floor args;                             \
    }

HALVANE_OLD(void*, dlopen, (const char* file, int mode), (file, mode))
HALVANE_OLD(void*, dlsym, (void* handle, const char* name), (handle, name))
HALVANE_OLD(int, dlclose, (void* handle), (handle))
HALVANE_OLD(char*, dlerror, (void), ())

HALVANE_OLD(int, pthread_create,
            (pthread_t * thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg),
            (thread, attr, start, arg))
HALVANE_OLD(int, pthread_join, (pthread_t thread, void** result), (thread, result))
HALVANE_OLD(int, pthread_detach, (pthread_t thread), (thread))
HALVANE_OLD(int, pthread_attr_setstacksize, (pthread_attr_t * attr, size_t size), (attr, size))
HALVANE_OLD(int, pthread_key_create, (pthread_key_t * key, void (*destroy)(void*)), (key, destroy))
HALVANE_OLD(int, __pthread_key_create, (pthread_key_t * key, void (*destroy)(void*)),
            (key, destroy))
HALVANE_OLD(int, pthread_key_delete, (pthread_key_t key), (key))
HALVANE_OLD(void*, pthread_getspecific, (pthread_key_t key), (key))
HALVANE_OLD(int, pthread_setspecific, (pthread_key_t key, const void* value), (key, value))
HALVANE_OLD(int, pthread_once, (pthread_once_t * once, void (*init)(void)), (once, init))
HALVANE_OLD(int, pthread_mutex_trylock, (pthread_mutex_t * mutex), (mutex))
HALVANE_OLD(int, pthread_mutexattr_init, (pthread_mutexattr_t * attr), (attr))
HALVANE_OLD(int, pthread_mutexattr_settype, (pthread_mutexattr_t * attr, int kind), (attr, kind))
HALVANE_OLD(int, pthread_sigmask, (int how, const sigset_t* set, sigset_t* old), (how, set, old))

HALVANE_OLD(int, sem_init, (sem_t * sem, int shared, unsigned value), (sem, shared, value))
HALVANE_OLD(int, sem_destroy, (sem_t * sem), (sem))
HALVANE_OLD(int, sem_wait, (sem_t * sem), (sem))
HALVANE_OLD(int, sem_trywait, (sem_t * sem), (sem))
HALVANE_OLD(int, sem_timedwait, (sem_t * sem, const struct timespec* until), (sem, until))
HALVANE_OLD(int, sem_post, (sem_t * sem), (sem))
HALVANE_OLD(int, sem_getvalue, (sem_t * sem, int* value), (sem, value))

HALVANE_OLD(double, exp, (double x), (x))
HALVANE_OLD(double, log, (double x), (x))
HALVANE_OLD(double, pow, (double x, double y), (x, y))

// Before 2.33 the stat calls were __xstat and its kin, with the version of
// struct stat as first argument (1 on x86-64).
extern "C" int __xstat_floor(int version, const char* path, struct stat* buffer);
extern "C" int __lxstat_floor(int version, const char* path, struct stat* buffer);
extern "C" int __fxstat_floor(int version, int fd, struct stat* buffer);
__asm__(".symver __xstat_floor,__xstat@GLIBC_2.2.5");
__asm__(".symver __lxstat_floor,__lxstat@GLIBC_2.2.5");
__asm__(".symver __fxstat_floor,__fxstat@GLIBC_2.2.5");
constexpr int kStatVersion = 1;

extern "C" int __wrap_stat(const char* path, struct stat* buffer) {
    return __xstat_floor(kStatVersion, path, buffer);
}
extern "C" int __wrap_lstat(const char* path, struct stat* buffer) {
    return __lxstat_floor(kStatVersion, path, buffer);
}
extern "C" int __wrap_fstat(int fd, struct stat* buffer) {
    return __fxstat_floor(kStatVersion, fd, buffer);
}
// struct stat64 is struct stat on x86-64.
extern "C" int __wrap_fstat64(int fd, struct stat* buffer) {
    return __fxstat_floor(kStatVersion, fd, buffer);
}

// The C++ runtime reads this flag to leave out atomic operations while a
// program has one thread (2.32): always taking them is always right.
extern "C" {
char __wrap___libc_single_threaded = 0;
}

// std::random_device's source (2.36), which the runner never asks for.
extern "C" uint32_t __wrap_arc4random(void) {
    uint32_t value = 0;
    while (getrandom(&value, sizeof value, 0) != sizeof value) {
    }
    return value;
}

// The unwinder finds the frame tables of the object that holds an address
// through _dl_find_object (2.35); the loaded objects' program headers give
// the same.
namespace {

struct Search {
    uintptr_t address;
    dl_find_object* found;
    bool inside;
};

int LookAt(dl_phdr_info* info, size_t, void* data) {
    Search& search = *static_cast<Search*>(data);
    const ElfW(Phdr)* frames = nullptr;
    uintptr_t low = UINTPTR_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_GNU_EH_FRAME) frames = &header;
        if (header.p_type != PT_LOAD) continue;
        const uintptr_t start = info->dlpi_addr + header.p_vaddr;
        low = start < low ? start : low;
        high = start + header.p_memsz > high ? start + header.p_memsz : high;
        if (search.address >= start && search.address < start + header.p_memsz)
            search.inside = true;
    }
    if (!search.inside) return 0;
    *search.found = {};
    search.found->dlfo_map_start = reinterpret_cast<void*>(low);
    search.found->dlfo_map_end = reinterpret_cast<void*>(high);
    search.found->dlfo_eh_frame =
        frames ? reinterpret_cast<void*>(info->dlpi_addr + frames->p_vaddr) : nullptr;
    return 1;
}

}  // namespace

extern "C" int __wrap__dl_find_object(void* address, dl_find_object* found) {
    Search search = {reinterpret_cast<uintptr_t>(address), found, false};
    dl_iterate_phdr(LookAt, &search);
    return search.inside ? 0 : -1;
}

// The start: glibc 2.34's start code hands __libc_start_main no function
// to run the program's constructors, as 2.34 runs them itself; an older
// glibc runs only the function it is handed, so it is handed one.
extern "C" {
extern void (*__init_array_start[])(int, char**, char**) __attribute__((visibility("hidden")));
extern void (*__init_array_end[])(int, char**, char**) __attribute__((visibility("hidden")));
void _init(void);
int __libc_start_main_floor(int (*main)(int, char**, char**), int argc, char** argv,
                            void (*init)(int, char**, char**), void (*fini)(void),
                            void (*rtldFini)(void), void* stackEnd);
__asm__(".symver __libc_start_main_floor,__libc_start_main@GLIBC_2.2.5");
}

static void RunConstructors(int argc, char** argv, char** env) {
    _init();
    for (auto* constructor = __init_array_start; constructor != __init_array_end; ++constructor)
        (*constructor)(argc, argv, env);
}

extern "C" int __wrap___libc_start_main(int (*main)(int, char**, char**), int argc, char** argv,
                                        void (*)(int, char**, char**), void (*fini)(void),
                                        void (*rtldFini)(void), void* stackEnd) {
    return __libc_start_main_floor(main, argc, argv, RunConstructors, fini, rtldFini, stackEnd);
}
