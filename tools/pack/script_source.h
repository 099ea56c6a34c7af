// Turning a script file as an author wrote it into the text the runner reads.
#pragma once

#include <string>
#include <string_view>

// Makes every line end CR LF and, for a file that is valid UTF-8 with
// characters beyond ASCII, converts the text to the font's character set
// (a leading byte order mark is dropped). Any other file is kept byte for
// byte. False, with a message naming the line, for a character the
// character set has no place for.
// With raw, the file is always taken byte for byte.
bool PrepareScript(std::string_view source, std::string& text, std::string& error,
                   bool raw = false);

// True when the text is valid UTF-8 and holds a byte above 127.
bool IsUtf8BeyondAscii(std::string_view source);
