// The page query: read apart from the browser frontend, so native tests reach it.
#include <ostream>
#include <string_view>

#include "app/web/web_page.h"

namespace app {
namespace {

bool ReadWhole(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  // The largest 64-bit number has 20 digits; longer text is refused, even if it is only leading
  // zeros.
  if (text.empty() || text.size() > 20) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so the value can neither pass max nor wrap. With max 16, after a
    // 1 the digit 7 gives (16 - 7) / 10 = 0, and 1 > 0 refuses 17. max must be at least 9, or max
    // - digit wraps.
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

bool ReadFlag(std::string_view text, bool& out) {
  // A key with no value arrives as empty text, so a bare "autoplay" turns the flag on.
  if (text == "1" || text == "true" || text.empty())
    out = true;
  else if (text == "0" || text == "false")
    out = false;
  else
    return false;
  return true;
}

}  // namespace

// Splits at each & and then at the first =, with no percent-decoding. An unknown key is passed
// over in silence, a repeated one takes its last usable value.
WebPageOptions ParsePageQuery(const std::string& query, std::ostream& err) {
  WebPageOptions options;
  std::string_view rest = query;
  if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    // Without the npos case, amp + 1 would wrap to 0 and the loop would never end.
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    const std::string_view key = pair.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    bool ok = true;
    std::uint64_t number = 0;
    if (key == "autoplay") {
      ok = ReadFlag(value, options.autoplay);
    } else if (key == "seed") {
      ok = ReadWhole(value, ~std::uint64_t{0}, number);
      if (ok) options.seed = number;
    } else if (key == "fixed") {
      ok = ReadFlag(value, options.fixedStep);
    } else if (key == "frames") {
      ok = ReadWhole(value, 1'000'000'000, number) && number > 0;
      if (ok) options.stopAtFrame = static_cast<long long>(number);
    } else if (key == "speed") {
      ok = ReadWhole(value, 16, number) && number > 0;
      if (ok) options.speed = static_cast<int>(number);
    } else if (key == "draw") {
      ok = ReadFlag(value, options.draw);
    } else if (key == "splash") {
      ok = ReadFlag(value, options.splash);
    }
    if (!ok) err << "orbit-strike: page option " << key << ": " << value << " is not usable; the default stays\n";
  }
  // Stepping to a frame means seeing it as a headless run does: no title card over it.
  if (options.stopAtFrame > 0 || options.speed > 1) options.fixedStep = true;
  // Comes after the line above, so speed=2 drops the splash too, even against splash=1.
  if (options.fixedStep) options.splash = false;
  return options;
}

}  // namespace app
