// The numeric field: an input box showing an integer with an up and a down arrow button that step
// it by 1, 10 with Shift or 100 with Ctrl, inside a minimum and a maximum, optionally wrapping
// around. It keeps a value and a validity flag in step with the typed text and reports every
// change of either as a queued event (kind 34). It creates none of its parts: the plain-look
// spinner makes the input box and the arrows and stores them before it is added.
#pragma once

#include "Button.h"
#include "Container.h"
#include "InputBox.h"

#include <cstdint>

namespace QORAPI {

class Spinner : public Container
{
public:
    Spinner();
    ~Spinner() override;

    void GetDesiredSize(int& w, int& h) override;
    bool KeyDown(int key) override;
    void AddedToParent() override;
    void EnabledChanged(bool enabled) override;
    void HandleComponentEvent(ComponentEvent* event) override;

    void AddControls();
    void SetRange(int min, int max, bool sendEvent);
    void SetMax(int max);
    void SetMin(int min);
    void SetValue(int value, bool sendEvent);
    void IncrementValue(int step);
    void DecrementValue(int step);
    int GetValue() const { return mValue; }
    bool IsValueValid() const { return mValueValid; }
    int GetMin() const { return mMin; }
    int GetMax() const { return mMax; }
    void SetWrapAround(const bool wrap) { mWrapAround = wrap; }
    void SetNoType(bool noType);
    void ForceValueCompliance();
    void CheckValueChanged(bool oldValid, int oldValue);
    void CalcValueFromText();
    void SetTextToValue();
    // The typed length: the larger digit count of the two bounds, plus one for a minus sign when
    // the minimum is negative.
    int TypedLengthLimit() const;

    SmartPtr<InputBox> mSpinInput;
    SmartPtr<Button> mUpButton;
    SmartPtr<Button> mDownButton;
    int32_t mMax = 1000;
    int32_t mMin = 0;
    int32_t mValue = 0;
    bool mValueValid = true;
    bool mWrapAround = false;

private:
    void Step(int delta);
    void LimitLength();
};

} // namespace QORAPI
