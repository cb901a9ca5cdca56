// The plain-look spinner: a label, a numeric input box and an up and a down arrow button in one
// row. The arrows are 13 wide and half the spinner's height each, stacked at its right edge; the
// input box runs from 2 pixels right of the label to the arrows.
#pragma once

#include "GUIString.h"
#include "Label.h"
#include "Spinner.h"

namespace QORAPI {

class MSSpinner : public Spinner
{
public:
    // The width of the arrows' column.
    static constexpr int kArrowWidth = 13;

    MSSpinner();
    // The label's text and width, the range, and the spinner's desired size.
    MSSpinner(const GUIString& label, int min, int max);
    ~MSSpinner() override;

    void Virtual08() override;
    // The label's width + a character of "0" for each digit of the maximum (and the minus sign of
    // a negative minimum) + 25, by the input box's height raised to the next h with h + 2 a
    // multiple of 4.
    void GetDesiredSize(int& w, int& h) override;

    void SetLabelText(const GUIString& text);
    Label* GetLabel() const { return mLabel.get(); }
    // The characters the width is made for.
    int DesiredCharacters() const;

private:
    void Init();

    SmartPtr<Label> mLabel;
};

} // namespace QORAPI
