#include "base/Numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

double Int(double value) {
  return std::floor(value);
}

std::int32_t RoundToEven(double value) {
  if (std::isnan(value)) return 0;
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  // Why: docs/BEHAVIOUR.md#numbers-round-to-even
  const double rounded = std::nearbyint(value);
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  const auto digitAt = [&](std::size_t k) {
    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
  };
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool anyDigit = false;
  while (digitAt(i)) ++i, anyDigit = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (digitAt(i)) ++i, anyDigit = true;
  }
  if (!anyDigit) return 0.0;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (digitAt(k)) {
      while (digitAt(k)) ++k;
      i = k;
    }
  }
  const std::string number(text.substr(start, i - start));
  const double value = std::strtod(number.c_str(), nullptr);
  // A number too large for a double is as large as a double gets: a huge
  // defeat count must stay huge, not turn into "never defeated".
  if (std::isinf(value)) return std::copysign(std::numeric_limits<double>::max(), value);
  return value;
}
