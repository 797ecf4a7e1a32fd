#pragma once

#include <string>
#include <string_view>

namespace win32 {

// Windows speaks UTF-16 and the rest of the program UTF-8; texts change
// form here, at the boundary. Unpaired surrogates become U+FFFD.
std::wstring toUtf16(std::string_view utf8);
std::string toUtf8(std::wstring_view utf16);

} // namespace win32
