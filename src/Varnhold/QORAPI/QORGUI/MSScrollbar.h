// The plain look's scroll bar: arrow buttons and a thumb from replaceable factories, a plain
// button as the track, filled with the scroll-bar colour.
#pragma once

#include "MSGraphicsUtil.h"
#include "Scrollbar.h"

namespace QORAPI {

SmartPtr<Button> DefaultMSArrowButtonFactory(Direction direction);

class MSScrollbar : public Scrollbar
{
public:
    using ThumbType = bool;
    using ArrowFactory = SmartPtr<Button> (*)(Direction direction);
    using ThumbMaker = SmartPtr<Component> (*)(ThumbType vertical);

    explicit MSScrollbar(bool vertical);

    void Paint(Graphics& g) override;

    // The layout key "TRANSPARENT".
    void SetTransparent(const bool transparent) { mTransparent = transparent; }
    // The layout key "VERTICAL": the arrows and the thumb are made again for the new axis (a bar
    // already added to its parent swaps its parts at once).
    void SetOrientation(bool vertical);

    static SmartPtr<Component> DefaultThumbFactory(ThumbType vertical);
    // Replaceable by the program to restyle every plain-look scroll bar made afterwards.
    static ArrowFactory ArrowButtonFactory;
    static ThumbMaker ThumbFactory;

    // Arrows that come without a size are made at least this large.
    static constexpr int kMinArrowSize = 15;

protected:
    // The arrows (at least kMinArrowSize a side) and the thumb of the axis.
    void MakeParts(bool vertical);

    bool mTransparent = false;
};

} // namespace QORAPI
