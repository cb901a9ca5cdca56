/*
 * Steps a linear congruential state and scales it to a fraction: kURandomStandard first gives
 * 214013 + 2531011 = 2745024.
 */
#include "URandom.h"

std::uint32_t URandom::NextInSeries()
{
    mState = mState * mMultiplier + mIncrement; // modulo 2^32
    if (mModulus != 0) {
        mState %= mModulus;
    }
    return mState;
}

double URandom::Generate()
{
    const std::uint32_t value = NextInSeries();
    const double divisor = mModulus != 0 ? static_cast<double>(mModulus) : 4294967296.0;
    return value / divisor;
}
