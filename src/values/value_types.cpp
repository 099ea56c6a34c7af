#include "values/value_types.h"

#include <array>
#include <string_view>

namespace {

struct TypeTexts {
    std::string_view name;
    std::string_view lowest;
    std::string_view highest;
};

// Indexed by type code; codes 0 and 6 have no texts.
constexpr std::array<TypeTexts, 8> kTypeTexts = {{
    {"", "", ""},
    {"byte", "0", "255"},
    {"word", "0", "65535"},
    {"short integer", "-128", "127"},
    {"integer", "-32768", "32767"},
    {"long integer", "-2147483648", "2147483647"},
    {"", "", ""},
    {"point", "-2147483648", "2147483647"},
}};

const TypeTexts& TextsOf(int type) {
    if (type < 0 || type >= static_cast<int>(kTypeTexts.size())) return kTypeTexts[0];
    return kTypeTexts[static_cast<size_t>(type)];
}

}  // namespace

std::string TypeName(int type) {
    return std::string(TextsOf(type).name);
}
std::string MinText(int type) {
    return std::string(TextsOf(type).lowest);
}
std::string MaxText(int type) {
    return std::string(TextsOf(type).highest);
}
