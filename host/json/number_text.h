// Number text: the shortest decimal that reads back as the same float or double, as
// std::to_chars writes it (the shorter of plain and exponent notation, plain on a tie, an
// exponent of at least two digits: "0.1", "1e+20", "1.5e-07"), and the reading of such
// decimals. The browser build's standard library has no floating-point to_chars or
// from_chars, so both builds use these, and a trace reads the same from either.
#pragma once

#include <string_view>

namespace host {

/// Longest text WriteShortest writes.
inline constexpr int kMaxNumberChars = 32;

/// Writes the shortest round-trip decimal of v into out (which has kMaxNumberChars of room)
/// and returns the end. NaN and infinities come out as "nan", "inf", "-inf".
char* WriteShortest(char* out, double v);
char* WriteShortest(char* out, float v);

/// Reads a whole decimal number, plain or with an exponent ("12", "-0.5", "2.5e3"): no sign
/// "+", no spaces, no hexadecimal, no "inf" or "nan". False, leaving out as it was, otherwise.
bool ReadDecimal(std::string_view text, double& out);

}  // namespace host
