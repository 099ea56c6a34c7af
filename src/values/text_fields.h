// Taking compiled lines apart: fields, words, blanks and letter case.
#pragma once

#include <string>
#include <string_view>

// Returns the text before the first field separator and removes it and the
// separator from text. Without a separator the whole text is returned and
// text stays as it is, so the last field can be taken again.
std::string TakeField(std::string& text);
// Returns the text up to the first space and removes it; the space stays at
// the front. A text that begins with a space gives an empty word.
std::string TakeWord(std::string& text);
// The same on a view: the view moves past the word instead.
std::string_view TakeWord(std::string_view& text);
// The text without leading and trailing spaces (character 32 only).
std::string TrimSpaces(std::string_view text);
// The same as a view into text, without a copy.
std::string_view TrimmedSpaces(std::string_view text);
// The text with a to z turned into A to Z; every other byte as it was.
std::string UpperText(std::string_view text);
