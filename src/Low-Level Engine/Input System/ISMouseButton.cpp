/*
 * Derives a button's state from the mouse's two transition counts: the current one's parity tells
 * whether it is held, and the step from the previous one tells the presses and releases. Only the
 * double-press time and flag are kept here.
 */
#include "ISMouseButton.h"

#include "ISKey.h"
#include "ISMouse.h"
#include "ISStartup.h"

ISMouseButton::ISMouseButton(ISMouse* const mouse, const unsigned long index,
                             const UWideString& name)
    : mName(name), mMouse(mouse), mIndex(index)
{}

ESResult ISMouseButton::GetDirectionNames(UString&, UString&) const
{
    return kISNotSupported;
}

long ISMouseButton::GetNormalizedValue() const
{
    return GetValue() == 1 ? kISNormalizedHeld : 0;
}

long ISMouseButton::GetValue() const
{
    return mMouse->GetButtonCount(mIndex) % 2;
}

long ISMouseButton::JustPressedAmount()
{
    // Between counts 0 and 3 lie two presses and one release, so a quick click within one refresh
    // is not missed.
    return ISPressesBetween(mMouse->GetPreviousButtonCount(mIndex), mMouse->GetButtonCount(mIndex));
}

long ISMouseButton::JustUnpressedAmount()
{
    return ISReleasesBetween(mMouse->GetPreviousButtonCount(mIndex),
                             mMouse->GetButtonCount(mIndex));
}

ESResult ISMouseButton::SetCalibration(ISCalibration&)
{
    return kISNotSupported;
}

ESResult ISMouseButton::SetMode(unsigned long)
{
    return kISNotSupported;
}

// Must run once per refresh, after the counts have moved, as ISMouse::Refresh does.
void ISMouseButton::CheckForDoublePress()
{
    ISCheckDoublePress(JustPressed(), gDoublePressTimeDelta, mLastPressTime, mDoublePressed);
}
