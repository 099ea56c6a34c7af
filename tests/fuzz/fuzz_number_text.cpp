// Any text through the typed number scanners: each leaves an end of the
// text, the narrow types are the low bits of the wide scans, and the text
// of a number scans back to that number.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "values/number_scan.h"
#include "values/number_text.h"

namespace {

// The scan of a copy of text: the value, the flag and what was left. The
// scanners on a view must give the same as those on a string.
template <typename T>
T Scan(const std::string& text, T (*scanner)(std::string&), T (*viewScanner)(std::string_view&),
       bool& failed, std::string& rest) {
    rest = text;
    TakeConversionError();
    const T value = scanner(rest);
    failed = TakeConversionError();
    if (rest.size() > text.size() ||
        text.compare(text.size() - rest.size(), rest.size(), rest) != 0)
        std::abort();
    std::string_view view = text;
    const T viewValue = viewScanner(view);
    if (viewValue != value || TakeConversionError() != failed || view != rest) std::abort();
    return value;
}

void ScansBack(int32_t value) {
    std::string text = NumberText(value);
    TakeConversionError();
    if (ParseLongInt(text) != value || TakeConversionError() || !text.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool longFailed = false, wordFailed = false, failed = false;
    std::string longRest, wordRest, rest;
    const int32_t longValue = Scan(text, ParseLongInt, ParseLongInt, longFailed, longRest);
    if (longFailed && longValue != 0) std::abort();
    if (!longFailed) ScansBack(longValue);

    const int16_t integer = Scan(text, ParseInteger, ParseInteger, failed, rest);
    if (failed != longFailed || rest != longRest || integer != int16_t(longValue)) std::abort();
    const int8_t shortInt = Scan(text, ParseShortInt, ParseShortInt, failed, rest);
    if (failed != longFailed || rest != longRest || shortInt != int8_t(longValue)) std::abort();

    const uint16_t word = Scan(text, ParseWord, ParseWord, wordFailed, wordRest);
    const uint8_t byte = Scan(text, ParseByte, ParseByte, failed, rest);
    if (failed != wordFailed || rest != wordRest || byte != uint8_t(word)) std::abort();

    Scan(text, ParseCommandNumber, ParseCommandNumber, failed, rest);
    if (failed) std::abort();  // the command number leaves the flag alone

    if (size >= 4) {
        int32_t value = 0;
        std::memcpy(&value, data, 4);
        ScansBack(value);
    }
    return 0;
}
