// Decimal text of a signed 32-bit number.
#pragma once

#include <cstdint>
#include <string>

std::string NumberText(int32_t value);
