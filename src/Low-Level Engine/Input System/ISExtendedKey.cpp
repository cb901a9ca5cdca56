/*
 * Merges two keys by holding private copies of them. The copies read held state and amounts live
 * from the shared keyboard's counts, so these stay current without any update here.
 */
#include "ISExtendedKey.h"

#include "ISKeyboard.h"

// Both pointers must be valid during the call but are not kept: the members are built with ISKey's
// copying constructor.
ISExtendedKey::ISExtendedKey(const ISKey* const first, const ISKey* const second,
                             const unsigned long code)
    : mName(first->GetName() + " and " + second->GetName()), mFirstKey(first), mSecondKey(second),
      mIndex(code)
{}

ESResult ISExtendedKey::GetDirectionNames(UString&, UString&) const
{
    return kISNotSupported;
}

long ISExtendedKey::GetNormalizedValue() const
{
    return mFirstKey.GetValue() == 1 || mSecondKey.GetValue() == 1 ? kISNormalizedHeld : 0;
}

long ISExtendedKey::GetValue() const
{
    return mFirstKey.GetValue() == 1 || mSecondKey.GetValue() == 1 ? 1 : 0;
}

bool ISExtendedKey::JustDoublePressed()
{
    const ISKeyboard* const keyboard = mFirstKey.GetKeyboard();
    for (const unsigned long code : {mFirstKey.GetIndex(), mSecondKey.GetIndex()}) {
        // The copies' own double-press flags stay as they were at construction, so the keyboard's
        // keys are asked instead.
        ISKey* const key = keyboard->GetKey(code);
        if (key != nullptr && key->JustDoublePressed())
            return true;
    }
    return false;
}

bool ISExtendedKey::JustPressed()
{
    // Pressing one key while the other is held also counts as a press, although GetValue stays 1.
    return mFirstKey.JustPressedAmount() != 0 || mSecondKey.JustPressedAmount() != 0;
}

bool ISExtendedKey::JustUnpressed()
{
    return mFirstKey.JustUnpressedAmount() != 0 || mSecondKey.JustUnpressedAmount() != 0;
}

ESResult ISExtendedKey::SetCalibration(ISCalibration&)
{
    return kISNotSupported;
}

ESResult ISExtendedKey::SetMode(unsigned long)
{
    return kISNotSupported;
}
