// The number reading and rounding of the random maps. Numbers read as the C library's "%ld" and
// "%f" conversions read them (the longest valid prefix after blanks), but always with a point as
// the decimal mark, whatever the process's locale says. Rounding goes to the nearest integer with
// ties to even, as the generator's float conversions do, and a value outside the 32-bit signed
// range becomes -2^31.
#pragma once

#include <cstdint>

#include "URandom.h"

// The "%ld" reading: true with the value when the text begins (after blanks) with a number;
// false leaves value unchanged. A value beyond the 64-bit range is clamped.
bool VHRMReadLong(const char* text, int64_t& value);
// The "%f" reading into a float: decimal and hexadecimal forms, infinities and NaN.
bool VHRMReadFloat(const char* text, float& value);

// The nearest integer, ties to even; -2147483648 outside the 32-bit signed range (and for NaN).
int64_t VHRMRound(float value);
// The random maps' integer draw between a and b: v = r × (b − a + 1) + a for the generator's next
// double r, as a float, rounded; b + 1 counts as b.
int64_t VHRMRandomInteger(URandom& random, int64_t a, int64_t b);
// The seed of the attempt after one whose generator B is `random`: its next double × 2000001,
// rounded as a float; 2000001 counts as 2000000.
uint64_t VHRMNextSeed(URandom& random);
