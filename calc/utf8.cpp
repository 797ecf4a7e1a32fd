/*
 * Decodes UTF-8 one code point at a time and encodes code points back to UTF-8, for the number
 * reader and writer.
 */
#include "utf8.h"

namespace calc::utf8 {

// Requires pos below text.size(); advances pos past the bytes consumed, even on failure, and gives
// nothing for a malformed sequence.
std::optional<char32_t> decodeNext(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int continuationBytes = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    // The lead byte's top bits give the sequence length; a stray continuation byte (10xxxxxx) or a
    // byte from 0xF8 up falls to the refusal.
    if ((lead & 0xE0) == 0xC0) {
        continuationBytes = 1, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuationBytes = 2, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuationBytes = 3, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    for (; continuationBytes > 0; --continuationBytes) {
        if (pos == text.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(text[pos++]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Overlong forms are refused here: C0 80 decodes to 0, below the smallest two-byte value 0x80.
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate)
        return std::nullopt;
    return codePoint;
}

// Writes the shortest encoding; for example U+3002 (0x3002) becomes E3 80 82.
void append(std::string& text, char32_t codePoint)
{
    const auto byte = [&](char32_t bits) { text += static_cast<char>(bits); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

} // namespace calc::utf8
