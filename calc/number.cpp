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
char normalise(char32_t codePoint, char32_t decimalSeparator)
{
    if (codePoint >= firstFullWidth && codePoint <= lastFullWidth)
        codePoint -= fullWidthOffset;
    if (codePoint == decimalSeparator)
        return '.';
    // A line break comes along when a number is copied from a spreadsheet
    // cell or a line of text, invisible once pasted.
    if (codePoint == U'\t' || codePoint == U'\r' || codePoint == U'\n' || codePoint == ideographicSpace)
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

// Checks the grammar over the normalised characters and returns the part
// std::from_chars reads (no blanks, no '+'), or nothing.
std::optional<std::string_view> numberPart(std::string_view normalised)
{
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < normalised.size() && normalised[pos] == ' ')
            ++pos;
    };
    const auto at = [&](char c) { return pos < normalised.size() && normalised[pos] == c; };
    const auto skipDigits = [&] {
        const std::size_t first = pos;
        while (pos < normalised.size() && isDigit(normalised[pos]))
            ++pos;
        return pos - first;
    };

    skipBlanks();
    std::size_t begin = pos;
    if (at('+'))
        begin = ++pos; // std::from_chars takes a '-' but no '+'
    else if (at('-'))
        ++pos;
    std::size_t mantissaDigits = skipDigits();
    if (at('.')) {
        ++pos;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (at('e') || at('E')) {
        ++pos;
        if (at('+') || at('-'))
            ++pos;
        if (skipDigits() == 0)
            return std::nullopt;
    }
    const std::size_t end = pos;
    skipBlanks();
    if (pos != normalised.size())
        return std::nullopt;
    return normalised.substr(begin, end - begin);
}

} // namespace

NumberReading readNumber(std::string_view text, const NumberFormat& format)
{
    // One character for each code point, so never longer than the text.
    std::string normalised(text.size(), '\0');
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // ASCII needs no decoding; skipping the call keeps this loop quick.
        std::optional<char32_t> codePoint = static_cast<unsigned char>(text[pos]);
        if (*codePoint < 0x80)
            ++pos;
        else
            codePoint = utf8::decodeNext(text, pos);
        if (!codePoint)
            return {};
        normalised[length++] = normalise(*codePoint, format.decimalSeparator);
    }
    normalised.resize(length);

    const auto number = numberPart(normalised);
    if (!number)
        return {};
    NumberReading reading;
    const char* end = number->data() + number->size();
    const auto [stop, error] = std::from_chars(number->data(), end, reading.value);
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
    std::string text(digits, written.ptr);
    if (const auto point = text.find('.'); point != std::string::npos && format.decimalSeparator != U'.') {
        std::string separator;
        utf8::append(separator, format.decimalSeparator);
        text.replace(point, 1, separator);
    }
    return text;
}

} // namespace calc
