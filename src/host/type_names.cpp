// The runner's uncaught-exception message names the exception's type as
// the compiler spells it, not demangled: the demangler would be some 45 KB
// of the runners handed out, all for a message nobody should see. They are
// linked with --wrap=__cxa_demangle (CMakeLists.txt), which sends the C++
// runtime's call here.
#include <cstddef>

extern "C" char* __wrap___cxa_demangle(const char*, char*, size_t*, int* status) {
    if (status) *status = -2;  // "not a name that can be demangled"
    return nullptr;
}
