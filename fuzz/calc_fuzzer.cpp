// Feeds arbitrary bytes to number reading and to both calculations and checks
// what every answer must satisfy, not only that nothing crashes.
//
// Input layout: the first byte picks the locale's decimal separator (',' for
// a comma, anything else for a full stop); the rest is the text as typed,
// and also what a toolkit might report as the separator.
#include "calc/number.h"
#include "calc/partition.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using calc::NumberFormat;
using calc::NumberReading;
using calc::Outcome;
using calc::Refusal;
using calc::SizeUnit;

constexpr NumberFormat point{U'.'};
constexpr NumberFormat comma{U','};

// Stops the run, so libFuzzer keeps the input as a crash.
void require(bool holds, const char* broken, std::string_view input)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\ninput: \"%.*s\"\n", broken, static_cast<int>(input.size()),
                 input.data());
    std::abort();
}

const NumberFormat& otherFormat(const NumberFormat& format)
{
    return format.decimalSeparator == U'.' ? comma : point;
}

// The text as it would be typed in the other locale: full stop and comma
// trade places, ASCII and full-width alike (U+FF0E and U+FF0C differ only in
// their last UTF-8 byte). The ideographic full stop U+3002 is a full stop
// only in the full-stop locale: from there it becomes the full-width comma,
// from the comma locale the ideographic comma U+3001, which is no separator
// in either. Validity of the UTF-8 is kept as it was.
std::string swapSeparators(std::string_view text, const NumberFormat& from)
{
    std::string swapped(text);
    for (std::size_t i = 0; i < swapped.size(); ++i) {
        char& c = swapped[i];
        if (c == '.' || c == ',') {
            c = c == '.' ? ',' : '.';
        } else if (i >= 2 && swapped.compare(i - 2, 2, "\xEF\xBC") == 0 && (c == '\x8E' || c == '\x8C')) {
            c = c == '\x8E' ? '\x8C' : '\x8E';
        } else if (i >= 2 && swapped.compare(i - 2, 3, "\xE3\x80\x82") == 0) {
            swapped.replace(i - 2, 3, from.decimalSeparator == U'.' ? "\xEF\xBC\x8C" : "\xE3\x80\x81");
        }
    }
    return swapped;
}

// The C library's conversions, in the C locale: an oracle that shares no
// code with calc's writeNumber and readNumber. %.15g is the 15-digit rule.
double throughFifteenDigits(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return std::strtod(text, nullptr);
}

// The NTFS answer counted in 512-byte sectors, 2048 to the MB and 16065 to
// the cylinder (every product exact): the first whole cylinder past the
// size, cut to whole MB, plus one.
double ntfsMbCountedInSectors(double sizeGb)
{
    const double sectors = sizeGb * 1024 * 2048;
    const double cylinders = std::floor(sectors / 16065) + 1;
    return std::floor(cylinders * 16065 / 2048) + 1;
}

void checkRefusal(const Outcome& outcome, Refusal expected, std::string_view input)
{
    require(outcome.isRefusal(), "a refusal was expected", input);
    require(outcome.refusal() == expected, "the wrong refusal", input);
    require(outcome.text() == calc::refusalMessage(expected), "a refusal with the wrong text", input);
}

// A result must never be mistaken for a refusal, and must read back.
NumberReading readResult(const Outcome& outcome, const NumberFormat& format, std::string_view input)
{
    require(!outcome.isRefusal(), "a result was expected", input);
    for (const Refusal reason : {Refusal::illegalInput, Refusal::overFat32Limit, Refusal::overNtfsLimit})
        require(outcome.text() != calc::refusalMessage(reason), "a result carries a refusal text", input);
    const NumberReading result = calc::readNumber(outcome.text(), format);
    require(result.isNumber(), "the result text does not read back", input);
    return result;
}

void checkReading(const NumberReading& reading, const NumberFormat& format, std::string_view input)
{
    if (!reading.isNumber())
        return;
    require(std::isfinite(reading.value), "a number that is not finite", input);
    // 15 digits can round past the largest double; writing promises a round
    // trip only below 1e308.
    if (std::abs(reading.value) >= 1e308)
        return;
    const std::string written = calc::writeNumber(reading.value, format);
    const NumberReading again = calc::readNumber(written, format);
    require(again.isNumber(), "a written number does not read back", input);
    require(calc::writeNumber(again.value, format) == written, "writing is not stable", input);
    const double drift = std::abs(again.value - reading.value);
    require(drift == 0 || drift <= std::abs(reading.value) * 1e-14, "15 digits lost the value", input);
}

void checkFat32(std::string_view input, const NumberReading& reading, const NumberFormat& format)
{
    const Outcome outcome = calc::calcfat32(input, format);
    if (!reading.isNumber() || reading.value <= 0)
        return checkRefusal(outcome, Refusal::illegalInput, input);
    const double sizeGb = reading.value;
    if (sizeGb > 32)
        return checkRefusal(outcome, Refusal::overFat32Limit, input);
    // Below 4 / 1028 GB the 4 MB allowance per GB beyond the first outweighs
    // the size itself.
    if (outcome.isRefusal()) {
        require(sizeGb < 4.0 / 1028 * (1 + 1e-12), "a usable FAT32 size was refused", input);
        return checkRefusal(outcome, Refusal::illegalInput, input);
    }
    const double resultMb = readResult(outcome, format, input).value;
    require(resultMb > 0, "a FAT32 result at or below zero", input);
    const double expectedMb = 1028 * sizeGb - 4;
    require(std::abs(resultMb - expectedMb) <= 1e-12 + 1e-14 * 1028 * sizeGb,
            "a FAT32 result that is not the size plus its allowance", input);
}

void checkNtfs(std::string_view input, SizeUnit unit, const NumberReading& reading, const NumberFormat& format)
{
    const Outcome outcome = calc::calcntfs(input, unit, format);
    if (!reading.isNumber() || reading.value <= 0)
        return checkRefusal(outcome, Refusal::illegalInput, input);
    const double limit = unit == SizeUnit::TB ? 2 : 2048;
    if (reading.value > limit)
        return checkRefusal(outcome, Refusal::overNtfsLimit, input);

    // A size in TB counts as its GB figure written with 15 digits and read
    // back, as if the user had typed that in GB.
    const double sizeGb = unit == SizeUnit::GB ? reading.value : throughFifteenDigits(reading.value * 1024);
    const double sizeMb = sizeGb * 1024;
    const double resultMb = readResult(outcome, format, input).value;
    require(outcome.text().find_first_not_of("0123456789") == std::string::npos,
            "an NTFS result is not written as a whole number", input);
    require(resultMb == std::trunc(resultMb), "an NTFS result with a fraction", input);
    // The next whole cylinder (under 7.85 MB) above the size, plus one.
    require(resultMb > sizeMb, "an NTFS result not above the size", input);
    require(resultMb <= sizeMb + 9, "an NTFS result more than 9 MB above the size", input);
    require(resultMb == ntfsMbCountedInSectors(sizeGb), "an NTFS result that is not the next cylinder plus one",
            input);
}

// The same text typed in the other locale must read and calculate the same,
// with the separators of the result traded back.
void checkOtherLocaleAgrees(std::string_view input, const NumberReading& reading, const NumberFormat& format)
{
    const std::string swapped = swapSeparators(input, format);
    const NumberFormat& other = otherFormat(format);
    const NumberReading mirrored = calc::readNumber(swapped, other);
    require(mirrored.error == reading.error, "the other locale reads it differently", input);
    require(!reading.isNumber() || mirrored.value == reading.value, "the other locale gets another value",
            input);

    const auto agree = [&](const Outcome& here, const Outcome& there) {
        require(here.isRefusal() == there.isRefusal(), "the other locale decides differently", input);
        const std::string expected = here.isRefusal() ? here.text() : swapSeparators(here.text(), format);
        require(there.text() == expected, "the other locale gives another text", input);
    };
    agree(calc::calcfat32(input, format), calc::calcfat32(swapped, other));
    agree(calc::calcntfs(input, SizeUnit::GB, format), calc::calcntfs(swapped, SizeUnit::GB, other));
    agree(calc::calcntfs(input, SizeUnit::TB, format), calc::calcntfs(swapped, SizeUnit::TB, other));
}

// Whatever text a toolkit reports as the locale's separator, the format made
// from it still reads blanks, signs, exponents and digits as such.
void checkSeparatorText(std::string_view separator)
{
    const NumberFormat format = calc::numberFormatFor(separator);
    const std::string written = calc::writeNumber(-1.5e-7, format);
    const NumberReading reading = calc::readNumber(" " + written + " ", format);
    require(reading.isNumber() && reading.value == -1.5e-7, "a locale's separator changes how numbers read",
            separator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const NumberFormat& format = data[0] == ',' ? comma : point;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    const NumberReading reading = calc::readNumber(input, format);
    checkReading(reading, format, input);
    checkFat32(input, reading, format);
    checkNtfs(input, SizeUnit::GB, reading, format);
    checkNtfs(input, SizeUnit::TB, reading, format);
    checkOtherLocaleAgrees(input, reading, format);
    checkSeparatorText(input);
    return 0;
}
