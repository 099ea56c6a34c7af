// Where the page lays out the run in the browser's in-memory file system.
#pragma once

// The script package, as the page found it in itself.
inline constexpr char kWebPackagePath[] = "/halvane/EDITOR.PKG";
