// Any text as a script line: the compiled line keeps its shape and length.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "language/line_compiler.h"
#include "values/number_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
    CompileFault fault = CompileFault::None;
    const std::string compiled = CompileLine(source, fault);
    if (compiled.size() > 255) std::abort();
    const bool error = compiled.rfind("Error\xFF", 0) == 0;
    if (error != (fault != CompileFault::None)) std::abort();
    if (!error && compiled.rfind("Comment\xFF", 0) != 0) {
        // The command form: the number in decimal, then a separator.
        const size_t end = compiled.find('\xFF');
        if (end == std::string::npos || end == 0 || end > 3) std::abort();
        for (size_t i = 0; i < end; ++i) {
            if (compiled[i] < '0' || compiled[i] > '9') std::abort();
        }
    }
    if (TakeConversionError()) std::abort();
    return 0;
}
