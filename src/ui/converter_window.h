// The converter: a small modal window that shows one unsigned number in
// base 2, 8, 10 or 16 and lets the user type digits in the chosen base,
// switch bases, reverse the byte order and clear the number.
#pragma once

#include <cstdint>

constexpr int kConverterWidth = 365;
constexpr int kConverterHeight = 130;
// The largest number the window shows.
constexpr int64_t kConverterLargest = 4294967295;

// Shows the magnitude of value (-2147483648 gives 2147483648) and runs the
// window until the user closes it. Returns nothing: the number is only to
// be read. Without memory for the screen under it the window is not shown
// ("Not memory to initialize data!").
void OpenConverter(int32_t value);

// The window's top-left corner when it opens: (147, 175).
int ConverterLeft();
int ConverterTop();
// The base shown; it stays chosen for the next opening.
uint8_t ConverterBase();
// The number as it was when the window last closed.
int64_t ConverterValue();
// Back to the program's start: decimal, 0.
void ResetConverter();
