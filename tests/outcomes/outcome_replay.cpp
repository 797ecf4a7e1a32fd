// Writes what every calculation gives for a fixed set of inputs, one line per
// input and calculation, so that builds for different machines can be
// compared byte for byte: the same input must show the same text everywhere.
// Each input also gets a line of what number reading makes of it, the value
// as the result would be written and its bits, since a value that every
// calculation refuses (a negative overflow, say) shows nowhere else.
//
//   outcome_replay OUTPUT [CORPUS-FILE...]
//
// The inputs are the fuzzer's seed files (first byte ',' for a comma locale,
// the rest the text as typed) and a fixed pseudo-random sweep of sizes,
// weighted towards the small FAT32 sizes where the size and its allowance
// nearly cancel and a last-bit difference in the arithmetic shows.
#include "calc/number.h"
#include "calc/number_format.h"
#include "calc/outcome.h"
#include "calc/partition.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using calc::NumberFormat;
using calc::Outcome;
using calc::SizeUnit;

constexpr NumberFormat point{U'.'};
constexpr NumberFormat comma{U','};

void writeOutcome(std::FILE* out, std::string_view source, std::string_view calculation, const Outcome& outcome)
{
    std::fprintf(out, "%.*s\t%.*s\t%s\t%s\n", static_cast<int>(source.size()), source.data(),
                 static_cast<int>(calculation.size()), calculation.data(),
                 outcome.isRefusal() ? "refused" : "result", outcome.text().c_str());
}

// "read" with the value written and its 64 bits in hex, or "refused".
void writeReading(std::FILE* out, std::string_view source, std::string_view input, const NumberFormat& format)
{
    const calc::NumberReading reading = calc::readNumber(input, format);
    std::string text;
    if (reading.isNumber()) {
        text = calc::writeNumber(reading.value, format) + ' ';
        // memcpy: emscripten's libc++ has no std::bit_cast.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &reading.value, sizeof bits);
        for (int shift = 60; shift >= 0; shift -= 4)
            text += "0123456789abcdef"[(bits >> shift) & 0xf];
    }
    std::fprintf(out, "%.*s\tnumber\t%s\t%s\n", static_cast<int>(source.size()), source.data(),
                 reading.isNumber() ? "read" : "refused", text.c_str());
}

void replay(std::FILE* out, std::string_view source, std::string_view input, const NumberFormat& format)
{
    writeReading(out, source, input, format);
    writeOutcome(out, source, "FAT32", calc::calcfat32(input, format));
    writeOutcome(out, source, "NTFS GB", calc::calcntfs(input, SizeUnit::GB, format));
    writeOutcome(out, source, "NTFS TB", calc::calcntfs(input, SizeUnit::TB, format));
}

// Integer-only, so every build makes the same inputs.
class Digits {
public:
    char next() { return static_cast<char>('0' + nextBelow(10)); }
    unsigned nextBelow(unsigned bound)
    {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<unsigned>(state_ >> 33) % bound;
    }

private:
    std::uint64_t state_ = 20261213;
};

std::string sweepInput(Digits& digits, char separator)
{
    std::string text;
    const unsigned kind = digits.nextBelow(4);
    if (kind == 0) {
        // 0.001 to 0.0099…: FAT32 results near zero, and the smallest NTFS sizes.
        text = std::string("0") + separator + "00";
        text += static_cast<char>('1' + digits.nextBelow(9));
    } else if (kind == 1) {
        // Around 4 / 1028, where the FAT32 allowance all but cancels the
        // size: results below 1e-4, written with an exponent.
        text = std::string("0") + separator + "0038910";
    } else {
        // Up to 99999 with up to 16 further digits: every limit and beyond.
        const unsigned wholeDigits = 1 + digits.nextBelow(5);
        for (unsigned i = 0; i < wholeDigits; ++i)
            text += digits.next();
        text += separator;
    }
    const unsigned fractionDigits = digits.nextBelow(17);
    for (unsigned i = 0; i < fractionDigits; ++i)
        text += digits.next();
    return text;
}

constexpr int sweepSize = 20000;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: outcome_replay OUTPUT [CORPUS-FILE...]\n");
        return 2;
    }
    // Binary: on Windows a text stream would end lines with CR LF.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }

    for (int i = 2; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::perror(argv[i]);
            return 1;
        }
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (bytes.empty())
            continue;
        const std::string_view path(argv[i]);
        const std::string_view name = path.substr(path.find_last_of("/\\") + 1);
        replay(out, name, std::string_view(bytes).substr(1), bytes[0] == ',' ? comma : point);
    }

    Digits digits;
    for (int i = 0; i < sweepSize; ++i) {
        const bool commaLocale = i % 3 == 0;
        const std::string input = sweepInput(digits, commaLocale ? ',' : '.');
        replay(out, "sweep " + input, input, commaLocale ? comma : point);
    }

    return std::fclose(out) == 0 ? 0 : 1;
}
