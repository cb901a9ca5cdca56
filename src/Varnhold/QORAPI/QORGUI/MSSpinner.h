// The plain look's spinner: a bordered numeric input box and two arrow buttons, the up arrow over
// the down arrow in a column at the right, each half the spinner's height; the input box takes
// the rest of the width.
#pragma once

#include "Spinner.h"

namespace QORAPI {

class MSSpinner : public Spinner
{
public:
    // The width of the arrows' column.
    static constexpr int kArrowWidth = 16;

    MSSpinner();

    void Virtual08() override;
};

} // namespace QORAPI
