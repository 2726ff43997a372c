#pragma once
// The number rules the whole game shares.

#include <cstdint>
#include <string_view>

// A full turn, 2 pi, written to 15 significant digits and never more: the
// monster's courses and the swordsman's death burst turn by it, and recorded
// games replay bit for bit only with this exact value (full precision differs
// in the last bits). Why: docs/BEHAVIOUR.md#monster-pi-digits
inline constexpr double kFullTurn = 6.28318530717958;
// Half a turn, pi, cut the same way; also what text angles in radians are
// turned into degrees by.
inline constexpr double kHalfTurn = 3.14159265358979;

// Int: the largest whole number not above the value.
double Int(double value);

// A double turned into a 32-bit integer: nearest integer, halves to the even
// neighbour. Values beyond the 32-bit range are clamped to it and NaN gives 0,
// so that hand-edited or broken data can never crash the game.
std::int32_t RoundToEven(double value);

// Reads the decimal number at the start of a text, as far as it reads as one:
// spaces first are skipped, then an optional sign, digits, an optional decimal
// point and fraction and an optional exponent. 0 when the text does not start
// with a number; a number beyond the range of a double gives the largest
// double of its sign.
double LeadingNumber(std::string_view text);
