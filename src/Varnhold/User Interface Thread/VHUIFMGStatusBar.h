// The unit panel's bar control: an icon, a horizontal bar with its range and value, the value text
// under the bar, a bonus text above it and the number of queued improvements. It is an improvement
// button: while clickable a press buys a level of its category for the shown unit, and the icon
// moves down and right by a pixel while it is held; a bar that is not clickable has no frame and
// ignores the mouse buttons.
#pragma once

#include "GEText.h"
#include "VHUIBUpgrade.h"

class GEBitmap;
class GEFont;
class UIBitmap;
class UIStatusBar;

class VHUIFMGStatusBar : public VHUIBUpgrade
{
public:
    // The parts of a bar in a control rectangle (inclusive edges).
    struct Parts
    {
        GERectangle mIcon;
        GERectangle mBar;
        GERectangle mValue;
        GERectangle mBonus;
    };

    // `perUnit` is the improvement button's editor mode and gives the control an opaque black
    // background; `clickable` lets the bar act as a button; `compactIcon` keeps the icon as
    // small as the per-unit one.
    VHUIFMGStatusBar(unsigned long id, unsigned long formIndex, const GERectangle& rectangle,
                     UIForm* form, bool perUnit, bool clickable, bool compactIcon);
    ~VHUIFMGStatusBar() override;

    // The icon, bar, value and bonus rectangles for a control rectangle.
    static Parts GetPartRectangles(const GERectangle& rectangle, bool perUnit, bool compactIcon);
    // The font of font-table row 1 closest to the rectangle's height, with one reference for the
    // caller (null without the row); its glyphs are made for the form manager's rasterizer when
    // the form draws its texts with its controls.
    GEFont* CreateValueFont(const GERectangle& rectangle) const;

    void SetRectangle(const GERectangle& rectangle) override;
    // The icon shows `source` (texels) of the bitmap's texture fitted into the icon rectangle.
    void SetIconBitmap(GEBitmap* bitmap, const GERectangle& source);
    // Moves the icon by the offset when a level can be bought now.
    void MoveIcon(const GE2DPoint& offset);

    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseRButtonDown() override;
    void MouseRButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}
    bool GetTabable() const override { return false; }

    UIBitmap* GetIcon() const { return mIcon; }
    UITextLabel* GetValue() const { return mValue; }
    UITextLabel* GetBonus() const { return mBonus; }
    UIStatusBar* GetBar() const { return mBar; }
    const GEText& GetCountText() const { return mCountText; }
    bool GetPressed() const { return mPressed; }
    bool GetCountShown() const { return mCountShown; }
    bool GetDrawFrame() const { return mDrawFrame; }
    bool GetClickable() const { return mClickable; }
    void SetClickable(bool clickable) { mClickable = clickable; }
    const Parts& GetParts() const { return mParts; }

private:
    // The pressed look on or off, the icon following it only when a level can be bought.
    void Press(bool pressed);
    // The base's handler of the left or right button with the pressed look put on before it or
    // taken off after it; nothing when the bar is not clickable.
    void ButtonPressed(bool right);
    void ButtonReleased(bool right);
    void PlaceParts();
    void SetLabelFonts();

    UIBitmap* mIcon = nullptr;
    UITextLabel* mValue = nullptr;
    UITextLabel* mBonus = nullptr;
    UIStatusBar* mBar = nullptr;
    GEText mCountText;
    Parts mParts;
    GERectangle mIconSource;
    // How far the icon stands from its place: the pressed look moves it and its removal moves
    // it back by the same amount, whatever the purchase test says by then.
    GE2DPoint mIconShift;
    bool mPressed = false;
    bool mCountShown = false;
    bool mBonusShown = false;
    bool mDrawFrame = false;
    bool mClickable = false;
    bool mCompactIcon = false;
};
