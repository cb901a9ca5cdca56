/*
 * Keeps a number, its validity flag and the text of an input box in step. Arrow buttons and keys
 * go through Step, typing through CalcValueFromText, and callers through SetRange or SetValue.
 * Changes that may be reported first save the old value and flag, then let CheckValueChanged
 * compare them. Text is written only after value and flag are settled, because it is built from
 * both.
 */
#include "Spinner.h"

#include "ToolkitKeys.h"
#include "WindowEvent.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace QORAPI {

namespace {

// Zero counts as one digit and the sign is not counted. The 64-bit parameter lets the smallest
// 32-bit integer be negated without overflow.
int DigitCount(const int64_t v)
{
    int64_t magnitude = v < 0 ? -v : v;
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

Spinner::Spinner() = default;

Spinner::~Spinner()
{
    mSpinInput = nullptr;
    mUpButton = nullptr;
    mDownButton = nullptr;
}

void Spinner::GetDesiredSize(int& w, int& h)
{
    w = 40;
    h = 22;
}

// The up button's parent tells whether the parts are already in place, so adding the spinner again
// does not repeat the setup.
void Spinner::AddedToParent()
{
    if (!mUpButton || mUpButton->GetParent() != this)
        AddControls();
    Container::AddedToParent();
}

void Spinner::AddControls()
{
    if (mUpButton)
        mUpButton->SetButtonFlags(kButtonRepeatFire, true);
    if (mDownButton)
        mDownButton->SetButtonFlags(kButtonRepeatFire, true);
    if (mSpinInput && mSpinInput->GetParent() != this)
        AddChild(mSpinInput.get());
    if (mUpButton && mUpButton->GetParent() != this)
        AddChild(mUpButton.get());
    if (mDownButton && mDownButton->GetParent() != this)
        AddChild(mDownButton.get());
    // The text depends on the value and flag, so the range is enforced before the box is filled.
    ForceValueCompliance();
    SetTextToValue();
    LimitLength();
}

void Spinner::EnabledChanged(const bool enabled)
{
    Container::EnabledChanged(enabled);
    if (mSpinInput)
        mSpinInput->SetEnabled(enabled);
    if (mUpButton)
        mUpButton->SetEnabled(enabled);
    if (mDownButton)
        mDownButton->SetEnabled(enabled);
}

int Spinner::TypedLengthLimit() const
{
    const int digits = std::max(DigitCount(mMax), DigitCount(mMin));
    // For -5 to 1000 the larger count is 4, and the minus sign makes it 5.
    return digits + (mMin < 0 ? 1 : 0);
}

void Spinner::LimitLength()
{
    if (mSpinInput)
        mSpinInput->SetMaxChars(TypedLengthLimit());
}

// A crossed range, such as 10 to 5, has no legal value: the flag goes false and mValue stays.
// Returning early also matters because std::clamp requires the lower bound not to exceed the
// upper.
void Spinner::ForceValueCompliance()
{
    if (mMax < mMin) {
        mValueValid = false;
        return;
    }
    mValue = std::clamp(mValue, mMin, mMax);
    mValueValid = true;
}

// Two invalid states count as equal even if their numbers differ: with a maximum of 1000, going
// from 2000 to 2001 fires nothing, while going back to 200 does.
void Spinner::CheckValueChanged(const bool oldValid, const int oldValue)
{
    if (mValueValid != oldValid || (mValueValid && mValue != oldValue))
        FireEvent(ComponentEvent_SpinnerChanged, false);
}

void Spinner::SetTextToValue()
{
    if (!mSpinInput)
        return;
    if (!mValueValid) {
        mSpinInput->Clear(true);
        return;
    }
    mSpinInput->SetText(GUIString(std::to_string(mValue)), false);
    mSpinInput->SelectRange(-1, -1);
}

// A number outside the range is kept and only flagged, and the text is left alone, so the user can
// type through it: with a minimum of 10, "1" is invalid on the way to a valid "15". Empty text
// leaves mValue as it was.
void Spinner::CalcValueFromText()
{
    if (!mSpinInput)
        return;
    const bool oldValid = mValueValid;
    const int oldValue = mValue;
    const GUIString& text = mSpinInput->GetText();
    if (text.empty()) {
        mValueValid = false;
    } else {
        mValue = text.GetData()->ToInt(0);
        mValueValid = mValue >= mMin && mValue <= mMax;
    }
    CheckValueChanged(oldValid, oldValue);
}

void Spinner::SetRange(const int min, const int max, const bool sendEvent)
{
    const bool oldValid = mValueValid;
    const int oldValue = mValue;
    mMin = min;
    mMax = max;
    ForceValueCompliance();
    SetTextToValue();
    LimitLength();
    if (sendEvent)
        CheckValueChanged(oldValid, oldValue);
}

void Spinner::SetMax(const int max)
{
    SetRange(mMin, max, true);
}

void Spinner::SetMin(const int min)
{
    SetRange(min, mMax, true);
}

// A value outside the range is ignored, not clamped as in Step.
void Spinner::SetValue(const int value, const bool sendEvent)
{
    if (value < mMin || value > mMax)
        return;
    const bool oldValid = mValueValid;
    const int oldValue = mValue;
    mValue = value;
    mValueValid = true;
    SetTextToValue();
    if (sendEvent)
        CheckValueChanged(oldValid, oldValue);
}

// The sum is formed in 64 bits so that it cannot overflow near the integer limits. Wrapping lands
// on the opposite bound and drops the excess: in 0 to 9, 8 plus 10 gives 0. Without wrapping the
// result stops at the bound.
void Spinner::Step(const int delta)
{
    const bool oldValid = mValueValid;
    const int oldValue = mValue;
    const int64_t next = static_cast<int64_t>(mValue) + delta;
    if (mWrapAround && next > mMax)
        mValue = mMin;
    else if (mWrapAround && next < mMin)
        mValue = mMax;
    else {
        mValue = static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
        ForceValueCompliance();
    }
    SetTextToValue();
    CheckValueChanged(oldValid, oldValue);
}

void Spinner::IncrementValue(const int step)
{
    Step(step);
}

void Spinner::DecrementValue(const int step)
{
    Step(-step);
}

// Typing is turned off by denying the box focus and selection, and by dropping focus it already
// holds. The arrow buttons still step the value.
void Spinner::SetNoType(const bool noType)
{
    if (!mSpinInput)
        return;
    mSpinInput->SetComponentFlags(kComponentWantFocus, !noType);
    mSpinInput->SetAllowSelection(!noType);
    if (noType && GetFocusChild() == mSpinInput.get())
        SetFocusChild(nullptr);
}

void Spinner::HandleComponentEvent(ComponentEvent* const event)
{
    if (event == nullptr) {
        Container::HandleComponentEvent(event);
        return;
    }
    const Component* const source = event->mComponent.get();
    if (event->mEventType == ComponentEvent_InputTextChanged && source != nullptr &&
        source == mSpinInput.get()) {
        CalcValueFromText();
        return;
    }
    if (event->mEventType == ComponentEvent_ButtonPressed && source != nullptr &&
        (source == mUpButton.get() || source == mDownButton.get())) {
        const int mods = GetKeyMod();
        // Ctrl is tested first, so Ctrl and Shift together step by 100.
        const int n = (mods & KeyMod_Control) != 0 ? 100 : (mods & KeyMod_Shift) != 0 ? 10 : 1;
        Step(source == mUpButton.get() ? n : -n);
        return;
    }
    Container::HandleComponentEvent(event);
}

// The keys step by 1 whatever modifiers are held; true marks the key as handled, and other keys go
// to the container.
bool Spinner::KeyDown(const int key)
{
    if (key == kKeyUp || key == kKeyDown) {
        Step(key == kKeyUp ? 1 : -1);
        return true;
    }
    return Container::KeyDown(key);
}

} // namespace QORAPI
