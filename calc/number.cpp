#include "number.h"

#include "utf8.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <system_error>

namespace calc {
namespace {

constexpr char32_t ideographicSpace = U'\u3000';
// Chinese input methods in full-width mode type U+FF01..U+FF5E for ASCII
// 0x21..0x7E; they read as their ASCII twins.
constexpr char32_t firstFullWidth = U'\uFF01';
constexpr char32_t lastFullWidth = U'\uFF5E';
constexpr char32_t fullWidthOffset = firstFullWidth - U'!';

// What a code point means to the number grammar: a digit, ' ', '+', '-',
// 'e', '.' for the locale's decimal separator, or '?' for anything else.
char normalise(char32_t codePoint, const NumberFormat& format)
{
    if (codePoint >= firstFullWidth && codePoint <= lastFullWidth)
        codePoint -= fullWidthOffset;
    if (codePoint == format.decimalSeparator)
        return '.';
    if (codePoint == U'\t' || codePoint == ideographicSpace)
        return ' ';
    switch (codePoint) {
    case U' ':
    case U'+':
    case U'-':
    case U'e':
    case U'E':
        return static_cast<char>(codePoint);
    default:
        return codePoint >= U'0' && codePoint <= U'9' ? static_cast<char>(codePoint) : '?';
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the grammar over the normalised characters and returns the number
// in the plain ASCII form std::from_chars reads, or nothing.
std::optional<std::string> plainForm(std::string_view normalised)
{
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < normalised.size() && normalised[pos] == ' ')
            ++pos;
    };
    const auto at = [&](char c) { return pos < normalised.size() && normalised[pos] == c; };

    std::string plain;
    plain.reserve(normalised.size());
    skipBlanks();
    if (at('+'))
        ++pos;
    else if (at('-'))
        plain += normalised[pos++];

    std::size_t mantissaDigits = 0;
    for (; pos < normalised.size() && isDigit(normalised[pos]); ++pos, ++mantissaDigits)
        plain += normalised[pos];
    if (at('.')) {
        plain += normalised[pos++];
        for (; pos < normalised.size() && isDigit(normalised[pos]); ++pos, ++mantissaDigits)
            plain += normalised[pos];
    }
    if (mantissaDigits == 0)
        return std::nullopt;

    if (at('e') || at('E')) {
        plain += 'e';
        ++pos;
        if (at('+') || at('-'))
            plain += normalised[pos++];
        std::size_t exponentDigits = 0;
        for (; pos < normalised.size() && isDigit(normalised[pos]); ++pos, ++exponentDigits)
            plain += normalised[pos];
        if (exponentDigits == 0)
            return std::nullopt;
    }
    skipBlanks();
    if (pos != normalised.size())
        return std::nullopt;
    return plain;
}

} // namespace

NumberReading readNumber(std::string_view text, const NumberFormat& format)
{
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto codePoint = utf8::decodeNext(text, pos);
        if (!codePoint)
            return {};
        normalised += normalise(*codePoint, format);
    }

    const auto plain = plainForm(normalised);
    if (!plain)
        return {};
    NumberReading reading;
    const char* end = plain->data() + plain->size();
    const auto [stop, error] = std::from_chars(plain->data(), end, reading.value);
    if (error == std::errc::result_out_of_range)
        return {0.0, NumberError::outOfRange};
    if (error != std::errc{} || stop != end)
        return {};
    reading.error = NumberError::none;
    return reading;
}

std::string writeNumber(double value, const NumberFormat& format)
{
    constexpr int significantDigits = 15;
    char digits[32];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value,
                                       std::chars_format::general, significantDigits);
    std::string text;
    for (const char* c = digits; c != written.ptr; ++c) {
        if (*c == '.')
            utf8::append(text, format.decimalSeparator);
        else
            text += *c;
    }
    return text;
}

} // namespace calc
