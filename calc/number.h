#pragma once

#include "number_format.h"

#include <string>
#include <string_view>

namespace calc {

enum class NumberError {
    none,      // the text is a number; the value is set
    malformed, // empty, blanks only, not of the accepted form, or beyond a double
};

struct NumberReading {
    double value = 0.0;
    NumberError error = NumberError::malformed;

    bool isNumber() const { return error == NumberError::none; }
};

// Reads a UTF-8 text as a decimal number; this one routine is both the
// numeric test and the conversion, so the two can never disagree.
// Accepted: optional blanks around (tab, CR, LF, every Unicode space
// separator, and U+FEFF first), an optional sign, digits with an optional
// decimal separator and fraction ("5." and ".5" are numbers), an optional
// exponent (e or E, an optional sign, digits).
// Full-width forms (U+FF01..U+FF5E) count as their ASCII twins: full-width
// digits, signs and e/E, and the full-width full stop where the separator
// is '.' (the full-width comma where it is ','). Where it is '.', the
// ideographic full stop U+3002 counts as it too.
// The value is correctly rounded. Blanks inside the number, grouping
// separators, currency signs, parentheses, hex, "nan", "inf" and a value
// beyond a double are malformed. Never throws.
NumberReading readNumber(std::string_view text, const NumberFormat& format = {});

// The format for a locale whose decimal separator is `separator` (UTF-8), as
// the toolkit reports it. A separator that already means something to
// readNumber (a blank, a sign, e or E, a digit, full-width ones alike) would
// change how a number reads, and readNumber takes one code point: for such a
// separator, or none, or a longer one, the full stop.
NumberFormat numberFormatFor(std::string_view separator);

// Writes a finite double with at most 15 significant digits, rounded to
// nearest, without trailing fraction zeros, a bare separator or grouping.
// Magnitudes below 1e-4 or from 1e15 up use an exponent ("1e-05", "1e+15"),
// which readNumber reads back (up to 1e308, where 15 digits can round
// past the largest double).
std::string writeNumber(double value, const NumberFormat& format = {});

} // namespace calc
