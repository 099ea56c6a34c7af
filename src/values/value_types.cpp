/*
 * Answers name, range and width queries from one constant table, with a single bounds check in
 * FactsOf that the public functions share.
 */
#include "values/value_types.h"

#include <array>
#include <limits>
#include <string_view>

namespace {

// The texts are views of string literals, so MinText and MaxText can hand them out without a limit
// on their lifetime.
struct TypeFacts {
    std::string_view name;
    std::string_view lowestText;
    std::string_view highestText;
    uint32_t width;  // bytes in a file or record; 0 for the types that have none
    int32_t lowest;
    int32_t highest;
};

constexpr int32_t kLongLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kLongHighest = std::numeric_limits<int32_t>::max();

// Indexed by type code; codes 0 and 6 have no texts and no numbers.
constexpr std::array<TypeFacts, 8> kTypeFacts = {{
    {"", "", "", 0, 0, 0},
    {"byte", "0", "255", 1, 0, 255},
    {"word", "0", "65535", 2, 0, 65535},
    {"short integer", "-128", "127", 1, -128, 127},
    {"integer", "-32768", "32767", 2, -32768, 32767},
    {"long integer", "-2147483648", "2147483647", 4, kLongLowest, kLongHighest},
    {"", "", "", 0, 0, 0},
    {"point", "-2147483648", "2147483647", 0, kLongLowest, kLongHighest},
}};

const TypeFacts& FactsOf(int type) {
    // An unknown code gets the row of code 0, whose empty texts and zero numbers are the
    // documented answer. A new code needs its row at the index equal to its value.
    if (type < 0 || type >= static_cast<int>(kTypeFacts.size())) return kTypeFacts[0];
    return kTypeFacts[static_cast<size_t>(type)];
}

}  // namespace

std::string TypeName(int type) {
    return std::string(FactsOf(type).name);
}
std::string_view MinText(int type) {
    return FactsOf(type).lowestText;
}
std::string_view MaxText(int type) {
    return FactsOf(type).highestText;
}

uint32_t TypeWidth(int type) {
    return FactsOf(type).width;
}
int32_t TypeLowest(int type) {
    return FactsOf(type).lowest;
}
int32_t TypeHighest(int type) {
    return FactsOf(type).highest;
}
