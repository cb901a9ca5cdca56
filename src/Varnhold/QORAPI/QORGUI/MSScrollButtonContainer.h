// A ready-made button scroller of the plain look: four 15 x 15 arrow buttons over a solid face
// as large as the scroller. The buttons get no place of their own: layout instructions of the
// user or the layout language put them where they belong.
#pragma once

#include "ScrollArea.h"

namespace QORAPI {

constexpr int kScrollButtonSide = 15;

class MSScrollButtonContainer : public ButtonScroller
{
public:
    explicit MSScrollButtonContainer(ScrollArea* area);
};

} // namespace QORAPI
