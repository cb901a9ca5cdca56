#include "MSSpinner.h"

#include "MSArrowButton.h"
#include "MSInputBox.h"

#include <algorithm>

namespace QORAPI {

MSSpinner::MSSpinner()
{
    mSpinInput = new MSInputBox();
    mSpinInput->mInputFilter = InputBox::NumericFilter;
    mUpButton = new MSArrowButton(kDirectionUp);
    mDownButton = new MSArrowButton(kDirectionDown);
    SetSize(40 + kArrowWidth, 22);
}

void MSSpinner::Virtual08()
{
    Spinner::Virtual08();
    const int w = GetWidth();
    const int h = GetHeight();
    const int arrows = std::min(kArrowWidth, w);
    const int upper = h / 2;
    mSpinInput->SetPosSize(0, 0, w - arrows, h);
    mUpButton->SetPosSize(w - arrows, 0, arrows, upper);
    mDownButton->SetPosSize(w - arrows, upper, arrows, h - upper);
}

} // namespace QORAPI
