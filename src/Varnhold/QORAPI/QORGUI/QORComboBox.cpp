/*
 * Lays out and paints a drop-down input field from one set of frame settings. The constructor
 * makes the input box and the list area but no drop button, so layout, sizing and painting test
 * for one first. Virtual08 and Paint read the same two flags and must agree: with the button
 * beside the frame, Paint keeps the frame off the strip that the layout gave to the button.
 */
#include "QORComboBox.h"

namespace QORAPI {

QORComboBox::QORComboBox()
{
    mInputBox = new InputBox();
    mListArea = new ListArea();
    mListArea->SetListFlags(kListSelOver, true);
}

QORComboBox::~QORComboBox() = default;

void QORComboBox::Virtual08()
{
    ComboBox::Virtual08();
    if (!mInputBox)
        return;
    const int left = mDrawFrame ? mFrame.mLeft + 2 : 2;
    const int top = mDrawFrame ? mFrame.mTop : 0;
    const int right = mDrawFrame ? mFrame.mRight : 0;
    const int bottom = mDrawFrame ? mFrame.mBottom : 0;
    mInputBox->mLeftMargin = left;
    const bool buttonShown = mButton && mButton->IsVisible();
    const int b = buttonShown ? mButton->GetWidth() : 0;
    const int w = GetWidth();
    const int h = GetHeight();
    // The right border stays free even with the button beside the frame. At width 120, right
    // border 2 and a 16-pixel button, the input is 102 wide; the button starts at 102 inside the
    // frame or at 104 beside it.
    mInputBox->SetPosSize(0, 0, w - right - b, h);
    if (!buttonShown)
        return;
    if (mButtonInFrame)
        mButton->SetPosSize(mInputBox->GetX() + mInputBox->GetWidth(), top, b, h - top - bottom);
    else
        mButton->SetPosSize(w - b, 0, b, h);
}

void QORComboBox::GetDesiredSize(int& w, int& h)
{
    if (mInputBox) {
        int iw = 0;
        mInputBox->GetDesiredSize(iw, h);
        h += 2;
    } else {
        h = 22;
    }
    if (mListArea && mListArea->GetItemCount() > 0) {
        w = mListArea->mScrollWidth + 10;
        if (mButton)
            w += mButton->GetWidth();
    } else {
        w = 100;
    }
}

void QORComboBox::Paint(Graphics& g)
{
    ComboBox::Paint(g);
    if (!mDrawFrame)
        return;
    if (!mButtonInFrame && mButton && mButton->IsVisible())
        mFrame.Paint(g, this, 0, 0, mButton->GetWidth(), 0);
    else
        mFrame.Paint(g, this);
}

QORComboBox* QORComboBox::Duplicate()
{
    QORComboBox* const copy = new QORComboBox();
    copy->mFrame = mFrame;
    copy->mDrawFrame = mDrawFrame;
    copy->mButtonInFrame = mButtonInFrame;
    return copy;
}

} // namespace QORAPI
