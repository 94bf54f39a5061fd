/*
 * Checks the host's number writer and its decimal reader. Each written value becomes a string
 * through the Text overloads, so the fixed table, and the sweep over bit patterns where the
 * library offers floating-point to_chars, compare whole texts. The reader is tested apart, with
 * texts it must take and texts it must refuse.
 */
#include "host/json/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string Text(double v) {
  char buf[host::kMaxNumberChars];
  return std::string(buf, host::WriteShortest(buf, v));
}
std::string Text(float v) {
  char buf[host::kMaxNumberChars];
  return std::string(buf, host::WriteShortest(buf, v));
}

// Bits must be at least as wide as F, since sizeof v bytes are read from it; the copy avoids the
// aliasing trouble of a pointer cast.
template <class F, class Bits>
F FromBits(Bits bits) {
  F v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(NumberText, WritesWhatToCharsWrites) {
  struct Case {
    double value;
    const char* text;
  };
  // The shorter of plain and exponent form wins, and plain wins a tie: 100000 (6 characters) loses
  // to 1e+05 (5), but 0.001 ties with 1e-03 and stays plain.
  const Case cases[] = {{0.1, "0.1"},
                        {-0.0, "-0"},
                        {1e20, "1e+20"},
                        {100000.0, "1e+05"},
                        {123456.0, "123456"},
                        {1.5e-7, "1.5e-07"},
                        {0.001, "0.001"},
                        {0.0001, "1e-04"},
                        {1e-5, "1e-05"},
                        {2.5, "2.5"},
                        {1.0 / 3.0, "0.3333333333333333"},
                        {5e-324, "5e-324"},
                        {1.7976931348623157e308, "1.7976931348623157e+308"},
                        {9007199254740993.0, "9007199254740992"},
                        {1234.5678, "1234.5678"}};
  for (const Case& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.value;
  EXPECT_EQ(Text(0.2f), "0.2");
  EXPECT_EQ(Text(16777216.0f), "16777216");
  EXPECT_EQ(Text(1e10f), "1e+10");
  // The value is about 1.4e-45, yet one digit is enough to read the same float back.
  EXPECT_EQ(Text(std::numeric_limits<float>::denorm_min()), "1e-45");
  EXPECT_EQ(Text(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(Text(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(Text(std::numeric_limits<double>::quiet_NaN()), "nan");
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library has floating-point to_chars, every text is checked against it
// over bit patterns from all of the range: traces must read the same from either build.
TEST(NumberText, MatchesToCharsOverTheWholeRange) {
  // The shifts and xors below would keep a zero state at zero, so the seed must not be 0. Being
  // fixed, it repeats the same patterns each run.
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  char buf[64];
  for (int i = 0; i < 50000; ++i) {
    const auto d = FromBits<double>(next());
    // Only a NaN differs from itself. Skipping it also skips the float and short decimal of this
    // pass.
    if (d != d) continue;
    const std::string expected(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
    ASSERT_EQ(Text(d), expected) << "bits " << std::hex << state;
    const auto f = FromBits<float>(static_cast<std::uint32_t>(next()));
    if (f != f) continue;
    const std::string expectedF(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
    ASSERT_EQ(Text(f), expectedF) << "float bits " << std::hex << static_cast<std::uint32_t>(state);
    // Short decimals, as game times and positions mostly are.
    const double shortOne = static_cast<double>(static_cast<std::int64_t>(next() % 2000001) - 1000000) / 1000.0;
    // The remainder less 1000000 lies in -1000000 to 1000000, so these values run from -1000 to
    // 1000 in steps of 0.001.
    ASSERT_EQ(Text(shortOne), std::string(buf, std::to_chars(buf, buf + sizeof buf, shortOne).ptr));
  }
}
#endif

TEST(NumberText, ReadsDecimalsAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {{"12", true, 12},  {"-0.5", true, -0.5}, {"2.5e3", true, 2500}, {"1E-2", true, 0.01},
                        {"1.", true, 1},   {".5", true, 0.5},    {"1e+2", true, 100},   {"", false, 0},
                        {"+1", false, 0},  {" 1", false, 0},     {"1 ", false, 0},      {"0x10", false, 0},
                        {"inf", false, 0}, {"nan", false, 0},    {"1e", false, 0},      {".", false, 0},
                        {"-", false, 0},   {"1e400", false, 0},  {"1e-400", false, 0},  {"1.2.3", false, 0}};
  for (const Case& c : cases) {
    // No case has the value -7, so finding it afterwards shows that a refused text left the output
    // untouched.
    double out = -7.0;
    EXPECT_EQ(host::ReadDecimal(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.ok ? c.value : -7.0) << '"' << c.text << '"';
  }
}

}  // namespace
