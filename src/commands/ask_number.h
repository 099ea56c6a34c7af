// Asking the player for a number of a type within bounds, as "<?>" does in
// the find, write and compare commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct NumberBounds {
    int32_t low = 0, high = 0;
};

// Takes the low and high bound fields from args and scans them as numbers
// of the type; false on a conversion error.
bool TakeBounds(int type, std::string& args, NumberBounds& bounds);

// Takes the prompt field from args ("Give in TYPE to VERB" when it is
// empty) and puts the bounds behind it: "Gold [0..5000]".
std::string BoundsPrompt(std::string& args, int type, std::string_view verb,
                         const NumberBounds& bounds);

// Shows the input dialog, blank or starting from startText, until the
// answer is a number of the type within the bounds. An empty answer asks
// whether to give up, a refused one whether to try again. False when the
// player gives up.
bool AskNumberWithin(int type, const NumberBounds& bounds, std::string_view prompt, int width,
                     const std::string* startText, int32_t& value);
