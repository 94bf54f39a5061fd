#include "host/json/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {
namespace {

// Significant digits (no dot) and the decimal exponent of the first one.
struct Digits {
  char text[24];
  int count = 0;
  int exponent = 0;
};

// printf's %.*e is correctly rounded, so the first precision whose text reads back as the
// value gives the shortest round-trip digits.
template <class F>
Digits Shortest(F v, int maxDigits) {
  Digits d;
  char buf[40];
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
    F back;
    if constexpr (sizeof(F) == sizeof(float))
      back = std::strtof(buf, nullptr);
    else
      back = std::strtod(buf, nullptr);
    if (back == v || digits == maxDigits) break;
  }
  // buf is "d.ddde+XX" or "de+XX".
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.text[d.count++] = *p;
  d.exponent = std::atoi(p + 1);
  while (d.count > 1 && d.text[d.count - 1] == '0') --d.count;  // "1.0e+20" has one digit
  return d;
}

// v is positive and finite.
template <class F>
char* Compose(char* out, F v, bool negative, const Digits& d) {
  // Exponent notation.
  char sci[kMaxNumberChars];
  int s = 0;
  sci[s++] = d.text[0];
  if (d.count > 1) {
    sci[s++] = '.';
    for (int i = 1; i < d.count; ++i) sci[s++] = d.text[i];
  }
  s += std::snprintf(sci + s, sizeof sci - static_cast<std::size_t>(s), "e%c%02d", d.exponent < 0 ? '-' : '+',
                     d.exponent < 0 ? -d.exponent : d.exponent);
  // Plain notation.
  char plain[400];
  int f = 0;
  if (d.exponent + 1 >= d.count) {
    // A whole number: of the texts this long, the value's own digits are the nearest.
    f = std::snprintf(plain, sizeof plain, "%.0f", static_cast<double>(v));
  } else if (d.exponent >= 0) {
    for (int i = 0; i < d.count; ++i) {
      if (i == d.exponent + 1) plain[f++] = '.';
      plain[f++] = d.text[i];
    }
  } else {
    plain[f++] = '0';
    plain[f++] = '.';
    for (int i = 1; i < -d.exponent; ++i) plain[f++] = '0';
    for (int i = 0; i < d.count; ++i) plain[f++] = d.text[i];
  }
  if (negative) *out++ = '-';
  const char* pick = f <= s ? plain : sci;
  const int length = f <= s ? f : s;
  std::memcpy(out, pick, static_cast<std::size_t>(length));
  return out + length;
}

template <class F>
char* Write(char* out, F v, int maxDigits) {
  if (std::isnan(v)) return static_cast<char*>(std::memcpy(out, "nan", 3)) + 3;
  if (std::isinf(v)) {
    const char* text = v < 0 ? "-inf" : "inf";
    const std::size_t n = std::strlen(text);
    return static_cast<char*>(std::memcpy(out, text, n)) + n;
  }
  const bool negative = std::signbit(v);
  if (v == 0) {
    if (negative) *out++ = '-';
    *out++ = '0';
    return out;
  }
  const F magnitude = negative ? -v : v;
  return Compose(out, magnitude, negative, Shortest(magnitude, maxDigits));
}

}  // namespace

char* WriteShortest(char* out, double v) { return Write(out, v, 17); }
char* WriteShortest(char* out, float v) { return Write(out, v, 9); }

bool ReadDecimal(std::string_view text, double& out) {
  // The grammar first, so strtod's extras (spaces, "+", hex, "inf") never get through.
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  const std::string copy(text);  // strtod needs the end marked
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  if (errno == ERANGE && (value == 0 || std::isinf(value))) return false;  // beyond double; subnormals are fine
  out = value;
  return true;
}

}  // namespace host
