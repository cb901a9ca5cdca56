/*
 * Answers for one key by comparing the keyboard's current and previous transition counts of its
 * code, so no held state is stored here. Only the double-press time and flag belong to the key.
 */
#include "ISKey.h"

#include "ISKeyboard.h"
#include "ISStartup.h"
#include "TMTime.h"

void ISCheckDoublePress(const bool justPressed, const unsigned long limit, uint64_t& lastPressTime,
                        uint8_t& doublePressed)
{
    const uint32_t now = TMGetTime();
    if (!justPressed) {
        doublePressed = 0;
        return;
    }
    // The 32-bit subtraction stays right when the clock wraps. With a limit of 700, presses at
    // 10000 and 10500 make a pair; the time is then set to 0, so a press at 10900 starts a new
    // pair instead of completing another.
    if (static_cast<uint32_t>(now - static_cast<uint32_t>(lastPressTime)) < limit) {
        doublePressed = 1;
        lastPressTime = 0;
    } else {
        doublePressed = 0;
        lastPressTime = now;
    }
}

ISKey::ISKey(ISKeyboard* const keyboard, const unsigned long code, const UWideString& name)
    : mName(name), mKeyboard(keyboard), mIndex(code)
{}

ISKey::ISKey(const ISKey* const other)
    : mName(other->GetName()), mKeyboard(other->mKeyboard), mIndex(other->mIndex),
      mLastPressTime(other->mLastPressTime), mDoublePressed(other->mDoublePressed)
{}

ESResult ISKey::GetDirectionNames(UString&, UString&) const
{
    return kISNotSupported;
}

long ISKey::GetNormalizedValue() const
{
    return GetValue() == 1 ? kISNormalizedHeld : 0;
}

long ISKey::GetValue() const
{
    return mKeyboard->GetCurrentCount(mIndex) % 2;
}

long ISKey::JustPressedAmount()
{
    return ISPressesBetween(mKeyboard->GetPreviousCount(mIndex),
                            mKeyboard->GetCurrentCount(mIndex));
}

long ISKey::JustUnpressedAmount()
{
    return ISReleasesBetween(mKeyboard->GetPreviousCount(mIndex),
                             mKeyboard->GetCurrentCount(mIndex));
}

ESResult ISKey::SetCalibration(ISCalibration&)
{
    return kISNotSupported;
}

ESResult ISKey::SetMode(unsigned long)
{
    return kISNotSupported;
}

void ISKey::CheckForDoublePress()
{
    // JustPressed reads the counts, so the keyboard must have counted the press before it calls
    // this.
    ISCheckDoublePress(JustPressed(), gDoublePressTimeDelta + kISKeyDoublePressExtra,
                       mLastPressTime, mDoublePressed);
}
