// One mouse axis: the motion (or wheel amount) of the mouse's current refresh, normalised by its
// divisor (120 for the wheel, so that it counts notches).
#pragma once

#include <cstdint>

#include "ISEntity.h"

class ISMouseAxis : public ISEntity
{
public:
    ISMouseAxis(const UWideString& name, const int64_t* value, long divisor);

    ESResult GetDirectionNames(UString& negative, UString& positive) const override;
    UWideString GetName() const override { return mName; }
    // The delta divided by the divisor, truncated toward zero; 0 for a divisor of 0.
    long GetNormalizedValue() const override;
    long GetValue() const override { return static_cast<long>(*mValue); }
    bool IsAnalog() const override { return true; }
    bool IsCalibrated() const override { return true; }
    bool JustDoublePressed() override { return false; }
    bool JustPressed() override { return false; }
    bool JustUnpressed() override { return false; }
    long JustPressedAmount() override { return 0; }
    long JustUnpressedAmount() override { return 0; }
    bool NeedsCalibration() const override { return false; }
    ESResult SetCalibration(ISCalibration& calibration) override;
    ESResult SetMode(unsigned long mode) override;
    void CheckForDoublePress() override {}

private:
    UWideString mName;
    const int64_t* mValue;
    long mDivisor;
};
