// One logical key made of two keys, the left and the right variant (either Control, Shift or Alt):
// held while either is held, at most one press and one release per refresh.
#pragma once

#include "ISKey.h"

class ISExtendedKey : public ISEntity
{
public:
    ISExtendedKey(const ISKey* first, const ISKey* second, unsigned long code);

    ESResult GetDirectionNames(UString& negative, UString& positive) const override;
    UWideString GetName() const override { return mName; }
    long GetNormalizedValue() const override;
    long GetValue() const override;
    bool IsAnalog() const override { return false; }
    bool IsCalibrated() const override { return false; }
    // Either of the keyboard's two keys reports a double press in this refresh.
    bool JustDoublePressed() override;
    bool JustPressed() override;
    bool JustUnpressed() override;
    long JustPressedAmount() override { return JustPressed() ? 1 : 0; }
    long JustUnpressedAmount() override { return JustUnpressed() ? 1 : 0; }
    bool NeedsCalibration() const override { return false; }
    ESResult SetCalibration(ISCalibration& calibration) override;
    ESResult SetMode(unsigned long mode) override;
    void CheckForDoublePress() override {}
    unsigned long GetIndex() const { return mIndex; }

private:
    UWideString mName;
    ISKey mFirstKey;
    ISKey mSecondKey;
    unsigned long mIndex;
};
