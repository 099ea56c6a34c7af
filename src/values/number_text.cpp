/*
 * Formats through std::to_string, so there is no plus sign or padding.
 */
#include "values/number_text.h"

std::string NumberText(int32_t value) {
    return std::to_string(value);
}
