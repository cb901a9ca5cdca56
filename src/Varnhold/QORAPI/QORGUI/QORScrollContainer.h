// The skinned scroll container: a scroll area and its two bars placed inside a skinned frame, with
// a corner image between the bars and an optional band above the area kept free for a header.
// QORScrollbar is the bar a skin assembles from its skinned parts.
#pragma once

#include "Image.h"
#include "QORFrame.h"
#include "ScrollArea.h"
#include "Scrollbar.h"

#include <cstdint>

namespace QORAPI {

class QORScrollbar : public Scrollbar
{
public:
    explicit QORScrollbar(bool vertical);
    ~QORScrollbar() override;

    // The layout key "TRANSPARENT": true replaces the track by a plain button, which paints
    // nothing.
    void SetTransparent(bool transparent);
};

class QORScrollContainer : public ScrollbarScroller
{
public:
    QORScrollContainer();
    ~QORScrollContainer() override;

    void Virtual08() override;
    void Paint(Graphics& g) override;

    // Copies the frame (its image duplicated) and shares the corner image.
    void CopyAttributes(QORScrollContainer* other);
    QORScrollContainer* Duplicate();

    // The layout keys "FRAME", "DRAWFRAME" (false empties the frame), "CORNER" and
    // "TRANSPARENT".
    void SetFrame(const QORFrame& frame) { mFrame = frame; }
    void SetDrawFrame(bool draw);
    void SetCornerImage(Image* image) { mCornerImage = image; }
    void SetTransparentCorner(const bool on) { mTransparentCorner = on; }
    void SetHeaderHeight(const int h) { mHeaderHeight = h; }
    int GetHeaderHeight() const { return mHeaderHeight; }
    const QORFrame& GetFrame() const { return mFrame; }
    QORFrame& GetFrame() { return mFrame; }
    Image* GetCornerImage() const { return mCornerImage.get(); }

protected:
    QORFrame mFrame;
    int32_t mHeaderHeight = 0;
    uint8_t mFlags = 0;
    bool mTransparentCorner = false;
    SmartPtr<Image> mCornerImage;
};

} // namespace QORAPI
