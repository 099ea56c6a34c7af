// What the POSIX host's file primitives call that emscripten's C library
// lacks; the web build includes this before every source.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The exclusive rename: fails with EEXIST when the new name is taken. The
// page runs the runner on one thread, so the look and the rename cannot be
// raced.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#endif
int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath, unsigned flags);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <cstddef>
#include <memory>
#include <system_error>
#include <type_traits>
#include <version>

// The runner is built without threads: a worker that cannot be started is
// the loader's way already (it prepares every block itself), so starting
// one fails as on a host out of threads. Only where the library has none.
#ifndef __cpp_lib_jthread
namespace std {
class jthread {
  public:
    jthread() noexcept = default;
    template <class F, class... Args>
    explicit jthread(F&&, Args&&...) {
        throw system_error(make_error_code(errc::resource_unavailable_try_again));
    }
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&&) noexcept = default;
    bool joinable() const noexcept { return false; }
    void join() {}
};
}  // namespace std
#endif

#ifndef __cpp_lib_smart_ptr_for_overwrite
namespace std {
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t count) {
    return unique_ptr<T>(new remove_extent_t<T>[count]);
}
}  // namespace std
#endif
#endif
