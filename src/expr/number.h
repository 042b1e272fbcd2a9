#pragma once

#include <locale.h>

// Conversion of decimal number text, independent of the process locale. Only this syntax is
// read: digits, an optional '.' followed by digits (a leading ".5" is allowed), an optional
// exponent: 'e' or 'E', an optional sign and digits. No leading sign, blanks, "inf", "nan" or
// hexadecimal. The scan takes the longest prefix of that form; the rest of the text is ignored.

#include <locale.h>

#include <cstddef>
#include <string_view>

#include "common/extended.h"

namespace sections {

// The length of the longest prefix of text that is a number; 0 when text does not begin with
// one ("", ".", "e5", "x", "pi"). A point or exponent without digits is not part of the prefix:
// "2." and "2e" and "2E+" give 1.
std::size_t ScanNumber(std::string_view text);

// The "C" locale, created once, for reading and writing numbers whatever the process locale is.
locale_t CLocale();

// The length of the run of decimal digits at the start of text.
std::size_t ScanDigits(std::string_view text);

// number (a whole text of the syntax above, as ScanNumber delimits it) converted to the nearest
// extended value. Values below the extended range give a subnormal or 0; throws Overflow for a
// value beyond the extended range.
Extended ConvertToExtended(std::string_view number);

// The value of a number in an expression: the prefix that ScanNumber finds, converted to
// extended, then rounded to Double (throws Overflow beyond Double's range, as "1E400" is). A text
// without a number prefix gives 0; "2x" gives 2.
double ConvertNumber(std::string_view text);

}  // namespace sections
