// The skinned combo box: a plain input box and list, a skinned frame, and a drop button from a
// skin placed inside the frame's border or beside the frame at the right edge.
#pragma once

#include "ComboBox.h"
#include "QORFrame.h"

namespace QORAPI {

class QORComboBox : public ComboBox
{
public:
    // No drop button and no list box until a skin supplies them.
    QORComboBox();
    ~QORComboBox() override;

    void Virtual08() override;
    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;

    // The layout keys "DRAWFRAME", "BUTTONINFRAME" and "FRAME".
    void SetDrawFrame(const bool on) { mDrawFrame = on; }
    void SetButtonInFrame(const bool on) { mButtonInFrame = on; }
    void SetFrame(const QORFrame& frame) { mFrame = frame; }
    const QORFrame& GetFrame() const { return mFrame; }
    // A new combo box with a copy of the frame and the same frame settings.
    QORComboBox* Duplicate();

protected:
    bool mDrawFrame = true;
    bool mButtonInFrame = true;
    QORFrame mFrame;
};

} // namespace QORAPI
