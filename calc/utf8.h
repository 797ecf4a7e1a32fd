#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calc::utf8 {

// Decodes the code point that starts at text[pos] and moves pos past it.
// Nothing for a malformed, overlong or surrogate sequence.
std::optional<char32_t> decodeNext(std::string_view text, std::size_t& pos);

void append(std::string& text, char32_t codePoint);

} // namespace calc::utf8
