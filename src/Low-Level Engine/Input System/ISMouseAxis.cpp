/*
 * Presents one number of the mouse state as an input entity. The value is read through a borrowed
 * pointer at each call, so the number must outlive the axis.
 */
#include "ISMouseAxis.h"

ISMouseAxis::ISMouseAxis(const UWideString& name, const int64_t* const value, const long divisor)
    : mName(name), mValue(value), mDivisor(divisor)
{}

ESResult ISMouseAxis::GetDirectionNames(UString&, UString&) const
{
    return kISNotSupported;
}

long ISMouseAxis::GetNormalizedValue() const
{
    if (mDivisor == 0)
        return 0;
    // With a divisor of 120, 240 gives 2 and -60 gives 0.
    return static_cast<long>(*mValue / mDivisor);
}

ESResult ISMouseAxis::SetCalibration(ISCalibration&)
{
    return kISNotSupported;
}

ESResult ISMouseAxis::SetMode(unsigned long)
{
    return kISNotSupported;
}
