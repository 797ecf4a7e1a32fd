#include "calc/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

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
        {"3e-324", point, 3e-324}, // rounds up to the smallest subnormal
        {"0e-400", point, 0},      // zero, however small its exponent
        {"0E-400", point, 0},      // whichever letter the exponent has
        {"-0.0E5", point, 0},
        // pasted from a web page (no-break space), a French spreadsheet
        // (narrow no-break space), a text with a byte order mark
        {"\xC2\xA0" "12" "\xC2\xA0", point, 12},
        {"12" "\xE2\x80\xAF", point, 12},
        {"\xE2\x80\x80" "1" "\xE2\x80\x8A", point, 1},  // en quad .. hair space
        {"\xE1\x9A\x80" "3" "\xE2\x81\x9F", point, 3},   // ogham space mark, math space
        {"\xEF\xBB\xBF" "7", point, 7},
        {"\xEF\xBB\xBF" " 7 ", point, 7},
        // a Chinese input method's full stop, in Chinese-punctuation mode
        {"1\xE3\x80\x82" "5", point, 1.5},
        {"\xEF\xBC\x91\xE3\x80\x82\xEF\xBC\x95", point, 1.5},  // １。５
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto reading = calc::readNumber(c.text, c.format);
        ASSERT_TRUE(reading.isNumber());
        EXPECT_EQ(reading.value, c.value);
    }
}

struct RefuseCase {
    std::string_view text;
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
        // a sequence cut by the end of the text where the bytes go on: read
        // past its end, they would make a full-width '1'
        {std::string_view("1\xEF\xBC\x91", 3), point, NumberError::malformed},
        {"\xC0\xB1", point, NumberError::malformed},
        // overlong '1' in three and four bytes, and a full-width '1'
        // (U+FF11, shortest EF BC 91) in four
        {"\xE0\x80\xB1", point, NumberError::malformed},
        {"\xF0\x80\x80\xB1", point, NumberError::malformed},
        {"\xF0\x8F\xBC\x91", point, NumberError::malformed},
        {"\xEF\xBC\x91" "\xF0\x8F\xBC\x90", point, NumberError::malformed},
        // a surrogate and a code point past U+10FFFF
        {"1\xED\xA0\x80", point, NumberError::malformed},
        {"\xF4\x90\x80\x80" "1", point, NumberError::malformed},
        // beyond a double is no number the user can use
        {"1e400", point, NumberError::malformed},
        {"-1e400", point, NumberError::malformed},
        // and so is a value below every double, which rounds to zero
        {"1e-400", point, NumberError::malformed},
        {"2e-324", point, NumberError::malformed},
        // blanks are grouping marks inside a number, or stray
        {"1\xC2\xA0" "000", point, NumberError::malformed},
        {"1\xE2\x80\xAF" "000,5", comma, NumberError::malformed},
        {"- 5", point, NumberError::malformed},
        {"1\xE3\x80\x80" "5", point, NumberError::malformed},
        // a byte order mark is taken only at the very start
        {"7\xEF\xBB\xBF", point, NumberError::malformed},
        {" \xEF\xBB\xBF" "7", point, NumberError::malformed},
        {"1\xEF\xBB\xBF" "5", point, NumberError::malformed},
        // the ideographic full stop stands for '.' only
        {"1\xE3\x80\x82" "5", comma, NumberError::malformed},
        {"1\xE3\x80\x82" "2.3", point, NumberError::malformed},
        // line and paragraph separators are not space separators
        {"\xE2\x80\xA8" "5", point, NumberError::malformed},
        // zero-width space is no Unicode space separator
        {"\xE2\x80\x8B" "5", point, NumberError::malformed},
        // U+0080, the first code point past ASCII, is a control character
        {"5\xC2\x80", point, NumberError::malformed},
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
    EXPECT_FALSE(calc::readNumber(digits).isNumber());
    const std::string fraction = "0." + std::string(1 << 20, '0') + "1";
    EXPECT_FALSE(calc::readNumber(fraction + "x").isNumber());
}

struct SeparatorCase {
    std::string_view localeSeparator;
    char32_t decimalSeparator;
};

TEST(NumberFormatFor, TakesTheLocaleSeparatorUnlessItWouldChangeHowNumbersRead)
{
    const SeparatorCase cases[] = {
        {".", U'.'},
        {",", U','},
        {"\xD9\xAB", U'\u066B'},       // Arabic decimal separator
        {"\xE3\x80\x82", U'\u3002'},  // ideographic full stop
        {"\xEF\xBC\x8C", U','},        // full-width comma, read as ','
        {"/", U'/'},
        // already part of a number: blanks, signs, exponent, digits
        {" ", U'.'},
        {"\xC2\xA0", U'.'},
        {"\xE2\x80\xAF", U'.'},
        {"\xE3\x80\x80", U'.'},
        {"\t", U'.'},
        {"\xEF\xBB\xBF", U'.'},
        {"-", U'.'},
        {"+", U'.'},
        {"\xEF\xBC\x8D", U'.'},        // full-width minus
        {"e", U'.'},
        {"E", U'.'},
        {"\xEF\xBD\x85", U'.'},        // full-width e
        {"0", U'.'},
        {"7", U'.'},
        {"\xEF\xBC\x95", U'.'},        // full-width 5
        // none, more than one character, or broken UTF-8
        {"", U'.'},
        {std::string_view(), U'.'},   // nothing at all, not even a NUL behind it
        {",,", U'.'},
        {"\xD9\xAB\xD9\xAB", U'.'},
        {"\xC0\xAC", U'.'},             // overlong ','
        {"\xEF\xBC", U'.'},
        {"\xED\xA0\x80", U'.'},       // a lone surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localeSeparator);
        EXPECT_EQ(calc::numberFormatFor(c.localeSeparator).decimalSeparator, c.decimalSeparator);
    }
}

TEST(NumberFormatFor, NumbersReadTheSameWhateverTheSeparatorFallsBackFrom)
{
    // The ways a separator that is part of the grammar took a number over.
    for (const char* separator : {" ", "-", "e", "E", "5"}) {
        SCOPED_TRACE(separator);
        const NumberFormat format = calc::numberFormatFor(separator);
        EXPECT_EQ(calc::readNumber(" 10 ", format).value, 10);
        EXPECT_EQ(calc::readNumber("-5", format).value, -5);
        EXPECT_EQ(calc::readNumber("1e5", format).value, 1e5);
        EXPECT_EQ(calc::readNumber("1.5", format).value, 1.5);
    }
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
    const struct {
        NumberFormat format;
        const char* text;
    } cases[] = {
        {{U'\u066B'}, "2\xD9\xAB" "5"},     // Arabic decimal separator
        {{U'\u3002'}, "2\xE3\x80\x82" "5"}, // ideographic full stop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(calc::writeNumber(2.5, c.format), c.text);
        EXPECT_EQ(calc::readNumber(c.text, c.format).value, 2.5);
    }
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
