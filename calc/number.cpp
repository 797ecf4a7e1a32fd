#include "number.h"

#include "utf8.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

#ifdef __cpp_lib_to_chars
#include <iterator>
#include <system_error>
#else
#include <cmath>
#include <cstdio>
#include <cstdlib>
#endif

namespace calc {
namespace {

// Chinese input methods in full-width mode type U+FF01..U+FF5E for ASCII
// 0x21..0x7E; they read as their ASCII twins.
constexpr char32_t firstFullWidth = U'\uFF01';
constexpr char32_t lastFullWidth = U'\uFF5E';
constexpr char32_t fullWidthOffset = firstFullWidth - U'!';
// What a Chinese input method in Chinese-punctuation mode types for the
// '.' key.
constexpr char32_t ideographicFullStop = U'\u3002';
// Some programs put a byte order mark before the text they copy.
constexpr char32_t byteOrderMark = U'\uFEFF';

constexpr char32_t foldFullWidth(char32_t codePoint)
{
    return codePoint >= firstFullWidth && codePoint <= lastFullWidth ? codePoint - fullWidthOffset : codePoint;
}

// Every space separator of Unicode (category Zs). Pastes bring more than
// U+0020: no-break spaces from web pages, narrow ones from French
// spreadsheets, ideographic ones from Chinese texts.
constexpr bool isSpaceSeparator(char32_t codePoint)
{
    switch (codePoint) {
    case U'\u0020':
    case U'\u00A0':
    case U'\u1680':
    case U'\u202F':
    case U'\u205F':
    case U'\u3000':
        return true;
    default:
        return codePoint >= U'\u2000' && codePoint <= U'\u200A';
    }
}

// What a code point means to the number grammar, whatever the separator: a
// digit, ' ' for a blank, '+', '-', 'e', or '?' for anything else.
constexpr char grammarRole(char32_t codePoint)
{
    codePoint = foldFullWidth(codePoint);
    // A line break comes along when a number is copied from a spreadsheet
    // cell or a line of text, invisible once pasted.
    if (codePoint == U'\t' || codePoint == U'\r' || codePoint == U'\n' || isSpaceSeparator(codePoint))
        return ' ';
    switch (codePoint) {
    case U'+':
    case U'-':
    case U'e':
    case U'E':
        return static_cast<char>(codePoint);
    default:
        return codePoint >= U'0' && codePoint <= U'9' ? static_cast<char>(codePoint) : '?';
    }
}

// grammarRole of every ASCII character, looked up: nearly every character
// typed is one, and working each out costs long inputs a fifth more time.
constexpr std::array<char, 0x80> asciiRoles = [] {
    std::array<char, 0x80> roles{};
    for (char32_t codePoint = 0; codePoint < roles.size(); ++codePoint)
        roles[codePoint] = grammarRole(codePoint);
    return roles;
}();

// As grammarRole, with '.' for the locale's decimal separator.
char normalise(char32_t codePoint, char32_t decimalSeparator)
{
    if (codePoint < asciiRoles.size() && codePoint != decimalSeparator)
        return asciiRoles[codePoint];
    if (foldFullWidth(codePoint) == decimalSeparator
        || (codePoint == ideographicFullStop && decimalSeparator == U'.'))
        return '.';
    return grammarRole(codePoint);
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

#ifdef __cpp_lib_to_chars

// The value of a number part; nothing when it is beyond a double.
std::optional<double> toDouble(std::string_view number)
{
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

// The value in general notation, rounded to nearest at the given precision.
std::string toText(double value, int significantDigits)
{
    char digits[32];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value,
                                       std::chars_format::general, significantDigits);
    return std::string(digits, written.ptr);
}

#else

// Emscripten's libc++ has no floating-point from_chars or to_chars, so the
// WebAssembly build asks the C library, in the C locale, and keeps
// from_chars's rule for a value beyond a double: a result that is infinite,
// or zero from non-zero digits (a subnormal is still a double).
std::optional<double> toDouble(std::string_view number)
{
    const std::string terminated(number);
    char* stop = nullptr;
    const double value = std::strtod(terminated.c_str(), &stop);
    const bool nonZeroDigits = terminated.find_first_of("123456789") < terminated.find_first_of("eE");
    if (stop != terminated.c_str() + terminated.size() || std::isinf(value) || (value == 0 && nonZeroDigits))
        return std::nullopt;
    return value;
}

// to_chars's general notation with a precision is printf's %g.
std::string toText(double value, int significantDigits)
{
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%.*g", significantDigits, value);
    return std::string(digits, static_cast<std::size_t>(length));
}

#endif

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
        const bool leadingMark = length == 0 && *codePoint == byteOrderMark;
        normalised[length++] = leadingMark ? ' ' : normalise(*codePoint, format.decimalSeparator);
    }
    normalised.resize(length);

    const auto number = numberPart(normalised);
    if (!number)
        return {};
    // Beyond a double is as unusable as no number at all.
    const auto value = toDouble(*number);
    if (!value)
        return {};
    return {*value, NumberError::none};
}

NumberFormat numberFormatFor(std::string_view separator)
{
    std::size_t pos = 0;
    const std::optional<char32_t> codePoint
        = separator.empty() ? std::nullopt : utf8::decodeNext(separator, pos);
    if (!codePoint || pos != separator.size() || *codePoint == byteOrderMark || grammarRole(*codePoint) != '?')
        return {};
    return {foldFullWidth(*codePoint)};
}

std::string writeNumber(double value, const NumberFormat& format)
{
    constexpr int significantDigits = 15;
    std::string text = toText(value, significantDigits);
    if (const auto point = text.find('.'); point != std::string::npos && format.decimalSeparator != U'.') {
        std::string separator;
        utf8::append(separator, format.decimalSeparator);
        text.replace(point, 1, separator);
    }
    return text;
}

} // namespace calc
