#include "platform/trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "values/codepage.h"

static struct {
    FILE* file = nullptr;
    TraceObserver observer = nullptr;
} trace = {};

bool TraceStarted() {
    return trace.file != nullptr;
}

void TraceUseFile(FILE* file) {
    if (trace.file) std::fclose(trace.file);
    trace.file = file;
}

void TraceShutdown() {
    if (trace.file) std::fclose(trace.file);
    trace.file = nullptr;
}

std::string TraceText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 32) {
            out += "\\x";
            out += "0123456789ABCDEF"[c >> 4];
            out += "0123456789ABCDEF"[c & 15];
        } else {
            out += CodePageToUtf8(std::string_view(reinterpret_cast<const char*>(&c), 1));
        }
    }
    return out;
}

void TraceLine(std::string_view kind, std::string_view text) {
    if (!trace.file && !trace.observer) return;
    std::string line = TraceText(kind);
    line += ": ";
    line += TraceText(text);
    if (trace.file) {
        std::fputs((line + "\n").c_str(), trace.file);
        std::fflush(trace.file);
    }
    if (trace.observer) trace.observer(line);
}

void TraceSetObserver(TraceObserver observer) {
    trace.observer = observer;
}
TraceObserver TraceCurrentObserver() {
    return trace.observer;
}
