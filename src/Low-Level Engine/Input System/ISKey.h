// One key of the keyboard, read from the keyboard's transition counts of its code.
#pragma once

#include <cstdint>

#include "ISEntity.h"

class ISKeyboard;

class ISKey : public ISEntity
{
public:
    ISKey(ISKeyboard* keyboard, unsigned long code, const UWideString& name);
    // A copy of another key: its name, keyboard, code, last press time and flag.
    explicit ISKey(const ISKey* other);

    ESResult GetDirectionNames(UString& negative, UString& positive) const override;
    UWideString GetName() const override { return mName; }
    long GetNormalizedValue() const override;
    // 1 while held.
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
    // A press within the key limit (the double-press interval plus 200 ms) of the previous one
    // completes a double press, and the next press starts a new pair.
    void CheckForDoublePress() override;
    virtual unsigned long GetIndex() const { return mIndex; }
    ISKeyboard* GetKeyboard() const { return mKeyboard; }

    // Forgets a reported double press (the keyboard's refresh after the one that reported it).
    void ClearDoublePress()
    {
        mDoublePressed = 0;
        mLastPressTime = 0;
    }

private:
    UWideString mName;
    ISKeyboard* mKeyboard;
    unsigned long mIndex;
    uint64_t mLastPressTime = 0;
    uint8_t mDoublePressed = 0;
};

// Milliseconds added to the double-press interval for keys.
constexpr unsigned long kISKeyDoublePressExtra = 200;
// A double press by the rule of keys and buttons: at `now`, an entity that went down since the
// previous refresh completes a pair when the previous press lies less than `limit` before.
void ISCheckDoublePress(bool justPressed, unsigned long limit, uint64_t& lastPressTime,
                        uint8_t& doublePressed);
