/*
 * Formats and scans numbers under the C locale by switching only the calling thread for the length
 * of a call. CFormat and CScan hold a guard while the C library runs, and the other number helpers
 * go through these two. The guard restores the earlier locale on each return path.
 */
#include "base/text_format.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qm {
namespace {

// Created once on first use and kept for the life of the process, because guards in several
// threads share it.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Switches the calling thread to the C locale for the lifetime of the guard.
class CLocaleGuard {
 public:
  CLocaleGuard() : previous_(uselocale(CLocale())) {}
  ~CLocaleGuard() { uselocale(previous_); }
  CLocaleGuard(const CLocaleGuard&) = delete;
  CLocaleGuard& operator=(const CLocaleGuard&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

std::string CFormat(const char* format, ...) {
  CLocaleGuard guard;
  char small[256];
  va_list args;
  va_start(args, format);
  va_list copy;
  // The first vsnprintf uses up args, so a second pass for long text needs its own copy.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    va_end(copy);
    return out;
  }
  // n excludes the terminating zero: 255 characters still fit in the small buffer, while 256 need
  // the second pass with 257 bytes.
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, copy);
    out.assign(big.data(), static_cast<size_t>(n));
  }
  va_end(copy);
  return out;
}

int CScan(const char* text, const char* format, ...) {
  CLocaleGuard guard;
  va_list args;
  va_start(args, format);
  const int n = std::vsscanf(text, format, args);
  va_end(args);
  return n;
}

// With 6 digits, 1500000 prints as "1.5e+06" and the exponent "06" is padded to give "1.5e+006".
// Text without an 'e', such as "30" or "inf", is returned as it is.
std::string FormatGeneral(double value, int digits) {
  std::string s = CFormat("%.*g", digits, value);
  const size_t e = s.find('e');
  if (e == std::string::npos || e + 1 >= s.size()) return s;
  // s = mantissa 'e' sign exponent-digits; pad the exponent to three digits.
  const size_t signPos = e + 1;
  const size_t digitsPos = (s[signPos] == '+' || s[signPos] == '-') ? signPos + 1 : signPos;
  std::string exponent = s.substr(digitsPos);
  while (exponent.size() < 3)
    exponent.insert(exponent.begin(), '0');
  return s.substr(0, digitsPos) + exponent;
}

bool ScanDouble(std::string_view text, double& value) {
  // A string_view need not end in a zero, which sscanf requires. Text after the number is ignored,
  // so "12abc" gives 12.
  const std::string copy(text);
  double v = 0;
  if (CScan(copy.c_str(), "%lf", &v) != 1) return false;
  value = v;
  return true;
}

bool ScanInt(std::string_view text, int& value) {
  const std::string copy(text);
  int v = 0;
  if (CScan(copy.c_str(), "%d", &v) != 1) return false;
  value = v;
  return true;
}

std::string FillIn(const char* pattern, const std::string& text) {
  std::string s(pattern);
  const size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, text);
  return s;
}

}  // namespace qm
