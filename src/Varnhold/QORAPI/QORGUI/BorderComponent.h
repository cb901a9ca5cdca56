// A frame of eight components (four corners and four edges) that follows its own size: corners
// keep their sizes in the four corners, edges stretch between them. The inside lets the mouse
// through to whatever lies below.
#pragma once

#include "Container.h"

#include <cstdint>

namespace QORAPI {

class BorderComponent : public Container
{
public:
    enum BorderPos : int32_t
    {
        kTopLeft = 0,
        kTopRight = 1,
        kBottomLeft = 2,
        kBottomRight = 3,
        kLeft = 4,
        kTop = 5,
        kRight = 6,
        kBottom = 7,
        kPieces = 8,
    };

    BorderComponent();

    void Virtual08() override;

    // Stores c at pos; sizes it to w x h unless either is -1. Out-of-range positions are ignored.
    void SetComponent(BorderPos pos, Component* c, int w, int h);
    // Fills empty positions with plain components, adds all eight as children and places them.
    void AddControls();
    Component* GetPiece(BorderPos pos) const;

protected:
    SmartPtr<Component> mPieces[kPieces];
    Component* mPlaced[kPieces] = {};
    bool mControlsAdded = false;
};

} // namespace QORAPI
