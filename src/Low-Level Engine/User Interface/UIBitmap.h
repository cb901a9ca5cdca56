// A picture in a form: one bitmap drawn unscaled at the control's top-left corner. The drawing
// copy holds a reference of its own, so that the picture may be replaced or let go while a frame
// is drawn.
#pragma once

#include "UIControl.h"

class GEBitmap;

class UIBitmap : public UIControl
{
public:
    // Takes a reference on the picture when there is one.
    UIBitmap(unsigned long id, GEBitmap* bitmap, const GERectangle& rectangle, UIForm* form,
             unsigned long formIndex);
    ~UIBitmap() override;

    // The picture the next copy takes (null for none); the old one is let go.
    void SetBitmap(GEBitmap* bitmap);
    GEBitmap* GetBitmap() const { return mBitmap; }
    GEBitmap* GetCopyBitmap() const { return mCopyBitmap; }

    void CopyData() override;
    void DrawPolygons() override;
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint& point) override { (void)point; }
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

private:
    GE2DPoint mCopyPosition;
    GEBitmap* mBitmap;
    GEBitmap* mCopyBitmap = nullptr;
};
