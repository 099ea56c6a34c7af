// UTF-8 text and host paths as the Win32 W functions take them.
#pragma once

#include <string>
#include <string_view>

// False when text is no UTF-8.
bool WideFromUtf8(std::string_view text, std::wstring& wide);
std::string Utf8FromWide(std::wstring_view wide);
// A host path ("C:/dir/name") for the W functions. False when it is no
// UTF-8, holds a ":" past the drive's (which would name a stream of
// another file) or a name that ends in a dot or a space (which the host
// would cut), so that such a path names no file.
bool HostWidePath(std::string_view hostPath, std::wstring& wide);
