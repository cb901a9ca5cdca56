#pragma once

#include <cstdint>

// The engine's random-number generator: a plain linear congruential generator. It is a value whose
// fields its users fill in directly, save with the game and restore, so that every machine of a
// lock-step game draws the same numbers. The game's setting is {1, 214013, 0x80000000, 2531011}.
struct URandom
{
    std::uint32_t mState;      // the last number produced, or the seed
    std::uint32_t mMultiplier; // a
    std::uint32_t mModulus;    // m; 0 means arithmetic modulo 2^32 only
    std::uint32_t mIncrement;  // c

    // Steps the generator and returns the new state.
    std::uint32_t NextInSeries();
    // Steps the generator and returns state / modulus, in [0, 1). With a modulus of 0 the divisor
    // is 2^32.
    double Generate();
};

constexpr URandom kURandomStandard = {1, 214013, 0x80000000u, 2531011};
