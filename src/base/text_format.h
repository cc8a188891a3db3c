// Locale-independent number text.
//
// Every number the program writes or reads uses the C conventions, whatever the user's
// locale: a German desktop must still read and write "0.5", never "0,5". Qt sets the
// process locale from the environment at start-up, so plain printf/sscanf are not safe;
// these wrappers switch the calling thread to the C locale for the one call.
#pragma once

#include <string>
#include <string_view>

namespace qm {

//! printf-style formatting with the C locale ("%6.3lf", "%lf,%lf" ...).
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

//! sscanf with the C locale. Returns what sscanf returns: the number of fields assigned,
//! or EOF. Fields after the first failure are left untouched, exactly as sscanf does.
int CScan(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

//! The "general format": `digits` significant digits, trailing zeros dropped, plain
//! notation for decimal exponents -4 .. digits-1, otherwise mantissa, "e", sign and
//! exactly three exponent digits ("1e-005", "1.5e+006", "30", "3.5", "-0.801282").
std::string FormatGeneral(double value, int digits = 6);

//! `pattern` with its first "%s" replaced by `text`. Paths and names go in this way, not
//! through printf, so a "%" in a file name is only a character.
std::string FillIn(const char* pattern, const std::string& text);

//! Scans a double the way "%lf" does (leading blanks skipped). Returns false and leaves
//! `value` unchanged when the text does not start with a number.
bool ScanDouble(std::string_view text, double& value);

//! Scans an integer the way "%d" does. Returns false and leaves `value` unchanged when the
//! text does not start with an integer.
bool ScanInt(std::string_view text, int& value);

}  // namespace qm
