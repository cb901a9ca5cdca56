// The plain look's combo box: a plain input box, a down arrow from a replaceable factory at the
// right inside a sunken field frame, and a plain list in a flat-outlined scroll container whose
// vertical bar shows only when needed.
#pragma once

#include "ComboBox.h"
#include "MSScrollbar.h"

namespace QORAPI {

class MSComboBox : public ComboBox
{
public:
    MSComboBox();

    void Virtual08() override;
    // 100 x 22.
    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;

    // The layout key "DRAWFRAME".
    void SetDrawFrame(bool on);

    // Replaceable by the program to restyle every plain-look combo box made afterwards.
    static MSScrollbar::ArrowFactory ArrowButtonFactory;

protected:
    bool mDrawFrame = true;
};

} // namespace QORAPI
