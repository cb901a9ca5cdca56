/*
 * Lays out an icon, a bar and two labels inside an improvement button and gives the whole a
 * pressed look. GetPartRectangles works out the layout, and its result in mParts places the
 * controls and then sizes the fonts, so the layout has to come first. CopyData settles whether the
 * frame, the bonus and the count appear, and the draw methods go by those flags. The button
 * handlers meet in ButtonPressed and ButtonReleased, which combine the base's handlers with Press,
 * while MouseMove switches the look as a captured pointer leaves or re-enters the control.
 */
#include "VHUIFMGStatusBar.h"

#include <algorithm>
#include <string>

#include "GEBitmap.h"
#include "GEFont.h"
#include "GERasterizer.h"
#include "UIBitmap.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UIStatusBar.h"
#include "UITextLabel.h"
#include "VHInterfaceHelpers.h"
#include "VHUnit.h"

namespace {

// The font-table row whose face the value and bonus texts use.
constexpr unsigned long kValueFontRow = 1;

// Edges are inclusive, so one is added: 0 to 99 is 100 wide. An inverted rectangle gives 0,
// because converting a negative float to an unsigned type is undefined.
unsigned long WholeWidth(const GERectangle& rectangle)
{
    const float width = rectangle.right - rectangle.left + 1.0f;
    return width > 0.0f ? static_cast<unsigned long>(width) : 0;
}

unsigned long WholeHeight(const GERectangle& rectangle)
{
    const float height = rectangle.bottom - rectangle.top + 1.0f;
    return height > 0.0f ? static_cast<unsigned long>(height) : 0;
}

UITextLabel* MakeLabel(const unsigned long id, const GERectangle& rectangle, UIForm* const form,
                       const unsigned long formIndex)
{
    UITextLabel* const label =
        new UITextLabel(UWideString("888"), nullptr, id, rectangle, form, 0, formIndex, 0);
    label->SetTextAlignment(kUITextRight);
    return label;
}

} // namespace

VHUIFMGStatusBar::VHUIFMGStatusBar(const unsigned long id, const unsigned long formIndex,
                                   const GERectangle& rectangle, UIForm* const form,
                                   const bool perUnit, const bool clickable, const bool compactIcon)
    : VHUIBUpgrade(id, GE2DPoint(rectangle.left, rectangle.top), WholeWidth(rectangle),
                   WholeHeight(rectangle), form, formIndex, perUnit, 0),
      mClickable(clickable), mCompactIcon(compactIcon)
{
    if (perUnit) {
        SetBgColor(GEColor{0.0f, 0.0f, 0.0f});
        SetBgOpacity(1.0f);
    }
    // The parts are cut from the rectangle the base now holds, and are needed before the child
    // controls and their fonts, which are sized from them.
    mParts = GetPartRectangles(GetRectangle(), perUnit, mCompactIcon);
    mIcon = new UIBitmap(id, nullptr, mParts.mIcon, form, formIndex);
    mValue = MakeLabel(id, mParts.mValue, form, formIndex);
    mBonus = MakeLabel(id, mParts.mBonus, form, formIndex);
    mBar = new UIStatusBar(id, mParts.mBar, form, formIndex, 0);
    mBar->SetFillColor(GEColor{0.0f, 1.0f, 0.0f});
    mBar->SetBgColor(GEColor{0.5f, 0.5f, 0.5f});
    mBar->SetBgOpacity(1.0f);
    mCountText.mColor = GEColor{1.0f, 1.0f, 1.0f};
    SetLabelFonts();
}

VHUIFMGStatusBar::~VHUIFMGStatusBar()
{
    delete mIcon;
    delete mValue;
    delete mBonus;
    delete mBar;
}

// The height d is kept free above and below the bar, which gets the strip left in the middle. For
// a per-unit rectangle from 0,0 to 100,50, d is 21.5: the bar runs from 21.5 to 28.5, the value
// from 30.5 to 49 and the bonus from 3 to 21.5.
VHUIFMGStatusBar::Parts VHUIFMGStatusBar::GetPartRectangles(const GERectangle& r,
                                                            const bool perUnit,
                                                            const bool compactIcon)
{
    const float h = r.bottom - r.top;
    const float d = (perUnit ? 0.43f : 0.46f) * h;
    float s = d;
    float x = r.left + 1.0f;
    // The large icon takes the shorter side less 2.125 and moves the bar's left edge along with
    // it: in a rectangle from 0,0 to 100,50, s is 47.875, the icon spans 1 to 48.875 and the bar
    // starts at 47.875.
    if (!perUnit && !compactIcon) {
        s = std::min(r.right - r.left, h) - 2.125f;
        x = r.left + s;
    }
    Parts parts;
    parts.mIcon =
        GERectangle::FromEdges(r.left + 1.0f, r.top + 1.0f, r.left + 1.0f + s, r.top + 1.0f + s);
    parts.mBar = GERectangle::FromEdges(x, r.top + d, r.right - 3.0f, r.bottom - d);
    parts.mValue =
        GERectangle::FromEdges(r.left + 1.0f, r.bottom - d + 2.0f, r.right - 1.0f, r.bottom - 1.0f);
    parts.mBonus = GERectangle::FromEdges(r.left + 1.0f, r.top + 3.0f, r.right - 1.0f, r.top + d);
    return parts;
}

GEFont* VHUIFMGStatusBar::CreateValueFont(const GERectangle& rectangle) const
{
    return VHCreateClosestDrawFont(mForm, kValueFontRow, rectangle.bottom - rectangle.top);
}

// CreateValueFont hands over a reference, which is given back here once the texts have the font.
// Without a font a text keeps the one it had. The count shares the bonus font and is placed last,
// after that change.
void VHUIFMGStatusBar::SetLabelFonts()
{
    if (GEFont* const font = CreateValueFont(mParts.mValue)) {
        mValue->ChangeFont(font);
        font->Dereference();
    }
    if (GEFont* const font = CreateValueFont(mParts.mBonus)) {
        mBonus->ChangeFont(font);
        mCountText.SetFont(font);
        font->Dereference();
    }
    mCountText.mLocation = PlaceCount();
}

void VHUIFMGStatusBar::PlaceParts()
{
    mParts = GetPartRectangles(GetRectangle(), GetEditorMode(), mCompactIcon);
    const GERectangle& icon = mParts.mIcon;
    // The shift is added again so that a resize during a press keeps the icon displaced; Press
    // later subtracts the same shift and would otherwise leave the icon off its place.
    mIcon->SetRectangle(GERectangle::FromEdges(icon.left + mIconShift.x, icon.top + mIconShift.y,
                                               icon.right + mIconShift.x,
                                               icon.bottom + mIconShift.y));
    mBar->SetRectangle(mParts.mBar);
    mValue->SetRectangle(mParts.mValue);
    mBonus->SetRectangle(mParts.mBonus);
}

void VHUIFMGStatusBar::SetRectangle(const GERectangle& rectangle)
{
    VHUIBUpgrade::SetRectangle(rectangle);
    // The base constructor places the button before the parts exist.
    if (mIcon == nullptr)
        return;
    PlaceParts();
    SetLabelFonts();
    // The bitmap's scale was worked out for the old icon rectangle, so it is computed again from
    // the remembered source.
    if (GEBitmap* const bitmap = mIcon->GetBitmap())
        SetIconBitmap(bitmap, mIconSource);
}

void VHUIFMGStatusBar::SetIconBitmap(GEBitmap* const bitmap, const GERectangle& source)
{
    mIconSource = source;
    if (bitmap != mIcon->GetBitmap())
        mIcon->SetBitmap(bitmap);
    if (bitmap != nullptr)
        bitmap->ComputeStretchedCoordsAndScale(mIcon->GetRectangle(), mIcon->GetRectangle(), source,
                                               GetScreenIndex());
    SetDirty(true);
}

void VHUIFMGStatusBar::MoveIcon(const GE2DPoint& offset)
{
    VHUnit* unit = nullptr;
    if (!GetCanUpgrade(unit, nullptr))
        return;
    // Shifts add up, so the total needed to undo them is kept here; a refused move leaves it
    // unchanged.
    mIconShift = GE2DPoint(mIconShift.x + offset.x, mIconShift.y + offset.y);
    const GERectangle& place = mIcon->GetRectangle();
    mIcon->SetLocation(GE2DPoint(place.left + offset.x, place.top + offset.y));
}

void VHUIFMGStatusBar::Press(const bool pressed)
{
    mPressed = pressed;
    // When a level can be bought, an icon at 10,10 goes to 11,11 and the shift to 1,1; the release
    // subtracts the shift and clears it. If the move was refused the shift is zero and the release
    // leaves the icon alone.
    if (pressed) {
        MoveIcon(GE2DPoint(1.0f, 1.0f));
    } else if (mIconShift.x != 0.0f || mIconShift.y != 0.0f) {
        const GERectangle& place = mIcon->GetRectangle();
        mIcon->SetLocation(GE2DPoint(place.left - mIconShift.x, place.top - mIconShift.y));
        mIconShift = GE2DPoint(0.0f, 0.0f);
    }
    SetDirty(true);
}

void VHUIFMGStatusBar::CopyData()
{
    VHUIBUpgrade::CopyData();
    mIcon->CopyData();
    mBar->CopyData();
    mValue->CopyData();
    mBonus->CopyData();
    const int64_t count = GetQueuedCount();
    mCountShown = count >= 1;
    if (mCountShown) {
        mCountText.mText = std::to_string(count).c_str();
        mCountText.mLocation = PlaceCount();
    }
    mBonusShown = mBonus->GetText().GetLength() > 0;
    mDrawFrame = mClickable;
}

void VHUIFMGStatusBar::DrawPolygons()
{
    if (mDrawFrame)
        VHUIBUpgrade::DrawPolygons();
    mIcon->DrawPolygons();
    mBar->DrawPolygons();
    mValue->DrawPolygons();
    mBonus->DrawPolygons();
}

ESResult VHUIFMGStatusBar::DrawTextA()
{
    mBar->DrawTextA();
    mIcon->DrawTextA();
    mValue->DrawTextA();
    if (mBonusShown)
        mBonus->DrawTextA();
    if (mCountShown && mForm != nullptr)
        return mForm->DrawClippedText(mDrawnRectangle, &mCountText, this);
    return keseOK;
}

void VHUIFMGStatusBar::ButtonPressed(const bool right)
{
    if (!mClickable)
        return;
    // A pressed bar is not pressed again: with the second button going down as well, MoveIcon
    // would shift the icon twice.
    if (mRectangle.Contains(GetMouseLocation()) && !mPressed)
        Press(true);
    if (right)
        VHUIBUpgrade::MouseRButtonDown();
    else
        VHUIBUpgrade::MouseLButtonDown();
}

void VHUIFMGStatusBar::ButtonReleased(const bool right)
{
    if (!mClickable)
        return;
    // The button's release follows the pointer once more while it still holds the mouse, which
    // would put the look back on: it goes after that.
    if (right)
        VHUIBUpgrade::MouseRButtonUp();
    else
        VHUIBUpgrade::MouseLButtonUp();
    if (mPressed)
        Press(false);
}

void VHUIFMGStatusBar::MouseLButtonDown()
{
    ButtonPressed(false);
}

void VHUIFMGStatusBar::MouseLButtonUp()
{
    ButtonReleased(false);
}

void VHUIFMGStatusBar::MouseRButtonDown()
{
    ButtonPressed(true);
}

void VHUIFMGStatusBar::MouseRButtonUp()
{
    ButtonReleased(true);
}

void VHUIFMGStatusBar::MouseMove(const GE2DPoint& point)
{
    // Plain hovering leaves the look alone, as only a captured pointer changes it; the tests
    // against mPressed allow one shift per crossing.
    if (GetHasMouseCapture()) {
        const bool inside = mRectangle.Contains(point);
        if (inside && !mPressed)
            Press(true);
        else if (!inside && mPressed)
            Press(false);
    }
    VHUIBUpgrade::MouseMove(point);
}
