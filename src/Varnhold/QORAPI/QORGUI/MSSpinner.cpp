/*
 * Wires a label, a numeric input and two arrows together with layout instructions and works out
 * the size that fits the range. Init makes the parts before anything else touches them; the label
 * and range must then be set before GetDesiredSize, which reads both.
 */
#include "MSSpinner.h"

#include "ChildLayout.h"
#include "Font.h"
#include "MSArrowButton.h"
#include "MSInputBox.h"

namespace QORAPI {
namespace {

constexpr int kInputGap = 2;
constexpr int kWidthExtra = 25;

int DigitCount(int value)
{
    // Starting at 1 gives zero its one digit; 250 goes to 25 and then 2, which makes 3.
    int digits = 1;
    // The magnitude, taken without overflowing at the lowest int.
    long long v = value < 0 ? -static_cast<long long>(value) : value;
    while (v >= 10) {
        v /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

MSSpinner::MSSpinner()
{
    Init();
}

MSSpinner::MSSpinner(const GUIString& label, const int min, const int max)
{
    Init();
    SetLabelText(label);
    SetRange(min, max, false);
    int w = 0;
    int h = 0;
    GetDesiredSize(w, h);
    SetSize(w, h);
}

MSSpinner::~MSSpinner() = default;

void MSSpinner::Init()
{
    mLabel = new Label();
    mLabel->SetVertAlign(kVertAlignCenter);
    AddChild(mLabel.get());
    mSpinInput = new MSInputBox();
    mSpinInput->mInputFilter = InputBox::NumericFilter;
    mUpButton = new MSArrowButton(kDirectionUp);
    mDownButton = new MSArrowButton(kDirectionDown);
    for (Button* const arrow : {mUpButton.get(), mDownButton.get()}) {
        arrow->SetComponentFlags(kComponentWantFocus, true);
        arrow->SetComponentFlags(kComponentWantTabFocus, false);
    }
    Fn2F6140(mLabel.get(), kLayoutSameHeight, this, 0, 0, 0, 0, 0);
    Fn2F6140(mUpButton.get(), kLayoutSameRight | kLayoutSameTop, this, 0, 0, 0, 0, 0);
    Fn2F6140(mDownButton.get(), kLayoutSameRight | kLayoutSameBottom, this, 0, 0, 0, 0, 0);
    // The two instructions work as a pair: the first places the input box beside the label, the
    // second stretches it to the up arrow.
    Fn2F6140(mSpinInput.get(), kLayoutRight | kLayoutSameHeight, mLabel.get(), kInputGap, 0, 0, 0,
             0);
    Fn2F6140(mSpinInput.get(), kLayoutGrowToLeft, mUpButton.get(), 0, 0, 0, 0, 0);
    AddControls();
}

void MSSpinner::SetLabelText(const GUIString& text)
{
    mLabel->SetText(text, true);
    int w = 0;
    int h = 0;
    mLabel->GetDesiredSize(w, h);
    // Only the width comes from the text; the height is left to the layout, which ties it to the
    // spinner.
    mLabel->SetSize(w, mLabel->GetHeight());
}

void MSSpinner::Virtual08()
{
    const int half = GetHeight() / 2;
    // The arrows get their size before the container's layout places them by their edges. An odd
    // height of 23 gives 11 each and leaves one row between them.
    mUpButton->SetSize(kArrowWidth, half);
    mDownButton->SetSize(kArrowWidth, half);
    Container::Virtual08();
}

int MSSpinner::DesiredCharacters() const
{
    return DigitCount(mMax) + (mMin < 0 ? 1 : 0);
}

void MSSpinner::GetDesiredSize(int& w, int& h)
{
    int inputWidth = 0;
    int inputHeight = 0;
    mSpinInput->GetDesiredSize(inputWidth, inputHeight);
    Font* const font = mSpinInput->GetFont();
    const int zero = font != nullptr ? font->GetStringWidth(GUIString("0"), 0, 1) : 0;
    // The extra 25 covers the 13 of the arrows and the gap of 2, leaving 10 spare in the input
    // box. A label 40 wide, a range of -5 to 100 and a "0" 6 wide give 40 + 4 * 6 + 25 = 89.
    w = mLabel->GetWidth() + DesiredCharacters() * zero + kWidthExtra;
    h = inputHeight;
    // 22 stays and 20 becomes 22. Such a height is even, so the arrows split it without a
    // remainder.
    while ((h + 2) % 4 != 0)
        ++h;
}

} // namespace QORAPI
