#include "calc/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using calc::NumberError;
using calc::NumberFormat;

constexpr NumberFormat point{U'.'};
constexpr NumberFormat comma{U','};

struct ReadCase {
    const char* text;
    NumberFormat format;
    double value;
};

TEST(ReadNumber, AcceptsDecimalForms)
{
    const ReadCase cases[] = {
        {"0", point, 0},
        {"42", point, 42},
        {"-2.5", point, -2.5},
        {"+7", point, 7},
        {"5.", point, 5},
        {".5", point, 0.5},
        {"1e3", point, 1000},
        {"1E+3", point, 1000},
        {"2.5e-3", point, 0.0025},
        {"  12  ", point, 12},
        {"\t12", point, 12},
        // pasted from a spreadsheet cell
        {"100\r\n", point, 100},
        {"007", point, 7},
        // 0.1 must be the double nearest 0.1, not an accumulation of tenths
        {"0.1", point, 0.1},
        {"1,5", comma, 1.5},
        {",5", comma, 0.5},
        // full-width digits, sign, e and full stop from a Chinese input method
        {"\xEF\xBC\x91\xEF\xBC\x92", point, 12},                     // １２
        {"\xEF\xBC\x8D\xEF\xBC\x93\xEF\xBC\x8E\xEF\xBC\x95", point, -3.5}, // －３．５
        {"\xEF\xBC\x8B\xEF\xBC\x92\xEF\xBD\x85\xEF\xBC\x92", point, 200},  // ＋２ｅ２
        {"\xEF\xBC\x92\xEF\xBC\xA5\xEF\xBC\x91", point, 20},               // ２Ｅ１
        {"\xE3\x80\x80" "8" "\xE3\x80\x80", point, 8},                    // ideographic spaces
        {"\xEF\xBC\x91\xEF\xBC\x8C\xEF\xBC\x95", comma, 1.5},                 // １，５
        {"1e-320", point, 1e-320}, // subnormal, still a double
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto reading = calc::readNumber(c.text, c.format);
        ASSERT_TRUE(reading.isNumber());
        EXPECT_EQ(reading.value, c.value);
    }
}

struct RefuseCase {
    const char* text;
    NumberFormat format;
    NumberError error;
};

TEST(ReadNumber, RefusesEverythingElse)
{
    const RefuseCase cases[] = {
        {"", point, NumberError::malformed},
        {"   ", point, NumberError::malformed},
        {"\xE3\x80\x80", point, NumberError::malformed},
        {".", point, NumberError::malformed},
        {"-", point, NumberError::malformed},
        {"+-1", point, NumberError::malformed},
        {"1e", point, NumberError::malformed},
        {"1e+", point, NumberError::malformed},
        {"e5", point, NumberError::malformed},
        {"1.2.3", point, NumberError::malformed},
        {"1 2", point, NumberError::malformed},
        {"1\n2", point, NumberError::malformed},
        {"12abc", point, NumberError::malformed},
        {"1,000", point, NumberError::malformed},
        {"1.5", comma, NumberError::malformed},
        // the full-width full stop stands for the separator only where that is '.'
        {"1\xEF\xBC\x8E" "5", comma, NumberError::malformed},
        {"$5", point, NumberError::malformed},
        {"(5)", point, NumberError::malformed},
        {"5-", point, NumberError::malformed},
        {"0x10", point, NumberError::malformed},
        {"nan", point, NumberError::malformed},
        {"inf", point, NumberError::malformed},
        {"infinity", point, NumberError::malformed},
        {"\xEF\xBC\x91\xEF\xBC\x90%", point, NumberError::malformed},
        {"\xEF\xBC\x91\xEF\xBC\x8C\xEF\xBC\x95", point, NumberError::malformed}, // １，５
        {"\xEF\xBC\x88\xEF\xBC\x95\xEF\xBC\x89", point, NumberError::malformed}, // （５）
        // broken UTF-8: a lone continuation byte, a cut sequence, an overlong '1'
        {"1\x80", point, NumberError::malformed},
        {"1\xEF\xBC", point, NumberError::malformed},
        {"\xC0\xB1", point, NumberError::malformed},
        {"1e400", point, NumberError::outOfRange},
        {"-1e400", point, NumberError::outOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto reading = calc::readNumber(c.text, c.format);
        EXPECT_FALSE(reading.isNumber());
        EXPECT_EQ(reading.error, c.error);
    }
}

TEST(ReadNumber, EmbeddedNulIsNotIgnored)
{
    EXPECT_FALSE(calc::readNumber(std::string_view("12\0" "3", 4)).isNumber());
}

TEST(ReadNumber, HandlesAMegabyteOfDigits)
{
    const std::string digits(1 << 20, '9');
    EXPECT_EQ(calc::readNumber(digits).error, NumberError::outOfRange);
    const std::string fraction = "0." + std::string(1 << 20, '0') + "1";
    EXPECT_FALSE(calc::readNumber(fraction + "x").isNumber());
}

struct WriteCase {
    double value;
    NumberFormat format;
    const char* text;
};

TEST(WriteNumber, FifteenSignificantDigitsWithoutTrailingZeros)
{
    const WriteCase cases[] = {
        {1126.8000000000002, point, "1126.8"},
        {1538.0, point, "1538"},
        {-2.972, point, "-2.972"},
        {102407, point, "102407"},
        {0.5, point, "0.5"},
        {0.1 + 0.2, point, "0.3"},
        {123456789012345.0, point, "123456789012345"},
        {1234.5678901234567, point, "1234.56789012346"},
        {1332.4, comma, "1332,4"},
        {1e15, point, "1e+15"},
        {0.00001, point, "1e-05"},
        {0.0001, point, "0.0001"},
        {1.5e-7, comma, "1,5e-07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(calc::writeNumber(c.value, c.format), c.text);
    }
}

TEST(WriteNumber, WritesAWideSeparatorAsUtf8)
{
    const NumberFormat arabic{U'\u066B'};
    EXPECT_EQ(calc::writeNumber(2.5, arabic), "2\xD9\xAB" "5");
    EXPECT_EQ(calc::readNumber("2\xD9\xAB" "5", arabic).value, 2.5);
}

TEST(WriteNumber, EveryNotationReadsBack)
{
    const double values[] = {1e-300, 3.14159e-5, 0.000123, 1, 99999.5, 1e14, 1e15, 4.5e200,
                             1e308, -7.25e-9};
    for (const auto format : {point, comma}) {
        for (const double value : values) {
            const std::string text = calc::writeNumber(value, format);
            SCOPED_TRACE(text);
            const auto reading = calc::readNumber(text, format);
            ASSERT_TRUE(reading.isNumber());
            EXPECT_EQ(calc::writeNumber(reading.value, format), text);
        }
    }
}

} // namespace
