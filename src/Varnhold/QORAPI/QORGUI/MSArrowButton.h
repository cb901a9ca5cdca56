// The plain look's small image-free buttons: the arrow button (repeats while held) and the close
// button with its cross.
#pragma once

#include "Button.h"
#include "MSGraphicsUtil.h"

namespace QORAPI {

class MSArrowButton : public Button
{
public:
    // The layout key "DIRECTION"; a layout-made arrow starts as Up.
    explicit MSArrowButton(Direction direction = kDirectionUp);

    void Paint(Graphics& g) override;

    void SetDirection(const Direction d) { mDirection = d; }
    Direction GetDirection() const { return mDirection; }

protected:
    Direction mDirection;
};

class MSCloseButton : public Button
{
public:
    MSCloseButton();

    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;
};

} // namespace QORAPI
