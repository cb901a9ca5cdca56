/*
 * Assembles the scroller in its constructor: a face tied to the scroller's width and height, an
 * arrow for each direction, then the area to scroll.
 */
#include "MSScrollButtonContainer.h"

#include "ChildLayout.h"
#include "ImageComponent.h"
#include "MSArrowButton.h"

namespace QORAPI {

MSScrollButtonContainer::MSScrollButtonContainer(ScrollArea* const area)
{
    const SmartPtr<RectangleComponent> face(new RectangleComponent());
    face->SetSolidColor(1);
    Fn2F6140(face.get(), kLayoutSameWidth | kLayoutSameHeight, this, 0, 0, 0, 0, 0);
    AddChild(face.get());
    for (const Direction d : {kDirectionLeft, kDirectionRight, kDirectionUp, kDirectionDown}) {
        // The local pointer keeps the new arrow alive until SetButton has returned.
        const SmartPtr<Button> arrow(new MSArrowButton(d));
        arrow->SetSize(kScrollButtonSide, kScrollButtonSide);
        SetButton(arrow.get(), d);
    }
    SetScrollArea(area);
}

} // namespace QORAPI
