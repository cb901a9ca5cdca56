// One mouse button, read from the mouse's transition counts of its button.
#pragma once

#include <cstdint>

#include "ISEntity.h"

class ISMouse;

class ISMouseButton : public ISEntity
{
public:
    ISMouseButton(ISMouse* mouse, unsigned long index, const UWideString& name);

    ESResult GetDirectionNames(UString& negative, UString& positive) const override;
    UWideString GetName() const override { return mName; }
    long GetNormalizedValue() const override;
    long GetValue() const override;
    bool IsAnalog() const override { return false; }
    bool IsCalibrated() const override { return false; }
    bool JustDoublePressed() override { return mDoublePressed != 0; }
    bool JustPressed() override { return JustPressedAmount() != 0; }
    bool JustUnpressed() override { return JustUnpressedAmount() != 0; }
    long JustPressedAmount() override;
    long JustUnpressedAmount() override;
    bool NeedsCalibration() const override { return false; }
    ESResult SetCalibration(ISCalibration& calibration) override;
    ESResult SetMode(unsigned long mode) override;
    // A press within the double-press interval of the previous one completes a double press.
    void CheckForDoublePress() override;

private:
    UWideString mName;
    ISMouse* mMouse;
    unsigned long mIndex;
    uint64_t mLastPressTime = 0;
    uint8_t mDoublePressed = 0;
};
