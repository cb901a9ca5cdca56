/*
 * Paints the frame after the input box itself, so the border covers whatever was drawn at the
 * edges.
 */
#include "QORInputBox.h"

namespace QORAPI {

QORInputBox::QORInputBox() = default;

QORInputBox::~QORInputBox() = default;

void QORInputBox::Paint(Graphics& g)
{
    InputBox::Paint(g);
    mFrame.Paint(g, this);
}

QORInputBox* QORInputBox::Duplicate()
{
    QORInputBox* const copy = new QORInputBox();
    copy->mFrame = mFrame;
    return copy;
}

} // namespace QORAPI
