#pragma once

namespace calc {

// What the user's locale decides about writing numbers. The window reads it
// from its toolkit and hands it in, so this library never touches a global
// locale. numberFormatFor (number.h) makes one from the locale's separator.
struct NumberFormat {
    char32_t decimalSeparator = U'.';
};

} // namespace calc
