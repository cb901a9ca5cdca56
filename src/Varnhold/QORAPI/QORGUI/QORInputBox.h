// The skinned input box: the toolkit's input box with a skinned frame painted over it.
#pragma once

#include "InputBox.h"
#include "QORFrame.h"

namespace QORAPI {

class QORInputBox : public InputBox
{
public:
    QORInputBox();
    ~QORInputBox() override;

    void Paint(Graphics& g) override;

    // The layout key "FRAME".
    void SetFrame(const QORFrame& frame) { mFrame = frame; }
    const QORFrame& GetFrame() const { return mFrame; }
    // A new input box with a copy of the frame only.
    QORInputBox* Duplicate();

protected:
    QORFrame mFrame;
};

} // namespace QORAPI
